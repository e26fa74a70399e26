/*
 * Checks that appendJsonString and appendJsonNumber write JSON text and that readJsonObject reads
 * it back. Each string is escaped, wrapped as the value of one key and read again; invalid or cut
 * UTF-8 is replaced on writing, so what is read back can differ from the raw bytes. Numbers are
 * written in their shortest form, with no NaN or infinity. A last case reads escapes and skips
 * nested arrays and objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "tools/tournament/stats/json_object_reader.h"
#include "tools/tournament/stats/json_text.h"

namespace {

struct StringCase {
  std::string_view what;
  std::string raw;
  std::string json;
  std::string readBack;  // the bytes that the reader makes of `json`
};

// In the last case each of the two bytes of the cut character is replaced on its own, giving two
// copies of the same three-byte sequence.
const StringCase kStringCases[] = {
    {"plain", "Greedy 2", "\"Greedy 2\"", "Greedy 2"},
    {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\c"},
    {"newline and tab", "a\nb\tc", "\"a\\nb\\tc\"", "a\nb\tc"},
    {"escape sequence", "\x1b[2J", "\"\\u001b[2J\"", "\x1b[2J"},
    {"NUL and DEL", std::string("a\0b\x7f", 4), "\"a\\u0000b\\u007f\"", std::string("a\0b\x7f", 4)},
    {"C1 control", "x\xc2\x9by", "\"x\\u009by\"", "x\xc2\x9by"},
    {"Japanese", "花子", "\"花子\"", "花子"},
    {"four-byte character", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\"", "\xf0\x9f\x98\x80"},
    {"invalid byte", "a\xff", "\"a\xef\xbf\xbd\"", "a\xef\xbf\xbd"},
    {"cut character", "\xe8\x8a", "\"\xef\xbf\xbd\xef\xbf\xbd\"", "\xef\xbf\xbd\xef\xbf\xbd"},
};

TEST(JsonText, StringsAreEscapedAndReadBack) {
  for (const StringCase& c : kStringCases) {
    SCOPED_TRACE(c.what);
    std::string json;
    appendJsonString(json, c.raw);
    EXPECT_EQ(json, c.json);
    // The reader only takes objects, so the string is read as the value of a key.
    const JsonObjectReading reading = readJsonObject("{\"k\":" + json + "}");
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.members.size(), 1u);
    EXPECT_EQ(reading.members[0].text, c.readBack);
  }
}

// JSON has no literal for infinity or NaN, so both become null.
TEST(JsonText, NumbersAreShortestAndNeverNaN) {
  const std::pair<double, std::string_view> cases[] = {
      {0.0, "0"},
      {12.5, "12.5"},
      {0.1, "0.1"},
      {-3.25, "-3.25"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& [value, text] : cases) {
    std::string json;
    appendJsonNumber(json, value);
    EXPECT_EQ(json, text) << value;
  }
  std::string json;
  // The largest 64-bit value keeps all 20 digits, which a double could not hold exactly.
  appendJsonNumber(json, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(json, "18446744073709551615");
}

TEST(JsonObjectReader, ReadsSurrogatePairsAndSkipsNestedValues) {
  // Leading space and a trailing CR LF are allowed around the object.
  const JsonObjectReading reading = readJsonObject(
      " {\"a\" : \"\\ud83d\\ude00\\u00e9\\/\", \"b\": [1, {\"c\": [true, null]}, \"x\"],"
      " \"d\": {}, \"e\": -1.5e+3, \"f\": false}\r\n");
  ASSERT_EQ(reading.error, "");
  ASSERT_EQ(reading.members.size(), 5u);
  // The surrogate pair joins into one four-byte character and the escaped slash becomes a plain
  // slash.
  EXPECT_EQ(reading.members[0].text, "\xf0\x9f\x98\x80\xc3\xa9/");
  EXPECT_EQ(reading.members[1].kind, JsonKind::array);
  EXPECT_EQ(reading.members[2].kind, JsonKind::object);
  EXPECT_EQ(reading.members[3].kind, JsonKind::number);
  // A number keeps the text it was written with rather than a reformatted value.
  EXPECT_EQ(reading.members[3].text, "-1.5e+3");
  EXPECT_EQ(reading.members[4].kind, JsonKind::boolean);
  EXPECT_EQ(reading.members[4].text, "false");
}

}  // namespace
