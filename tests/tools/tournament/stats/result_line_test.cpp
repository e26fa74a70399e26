/*
 * Checks resultLine, which writes one GameRecord as a single JSON line with schema 1 and a fixed
 * key order, and readResultLine, which reads a line back or gives a reason in `why`. Written lines
 * must read back to equal records, and lines from other tools may reorder keys, add unknown ones,
 * use null or any number form. A long table of malformed lines checks both the refusal and part of
 * its reason. readResults applies the line reader to a whole text, skipping blank lines and
 * numbering the refused ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tools/tournament/stats/game_record.h"

namespace {

// Every field is set, the seed at the largest 64-bit value, and p2 holds a quote and a newline so
// escaping shows in the line.
GameRecord everyFieldSet() {
  return {.pair = 7,
          .seed = 18446744073709551615u,
          .p1 = "Greedy",
          .p2 = "Chain \"3\"\n",
          .winner = 2,
          .reason = "time",
          .turns = 88,
          .chain1 = 3,
          .chain2 = 5,
          .think1Median = 1.5,
          .think1Max = 12,
          .think2Median = 0.25,
          .think2Max = 1000.125};
}

// The think times are written with underscores in their keys, and the values are ones a double
// holds exactly.
TEST(ResultLine, WritesOneLineWithItsKeysInOrder) {
  EXPECT_EQ(resultLine(everyFieldSet()),
            "{\"schema\":1,\"pair\":7,\"seed\":18446744073709551615,\"p1\":\"Greedy\","
            "\"p2\":\"Chain \\\"3\\\"\\n\",\"winner\":2,\"reason\":\"time\",\"turns\":88,"
            "\"chain1\":3,\"chain2\":5,\"think1_median\":1.5,\"think1_max\":12,"
            "\"think2_median\":0.25,\"think2_max\":1000.125}\n");
}

TEST(ResultLine, ReadsBackWhatItWrites) {
  GameRecord oddNames = everyFieldSet();
  // The length 10 keeps the NUL byte and the bytes after it in the name.
  oddNames.p1 = std::string("\x1b]2;x\x07\0\x7f\xc2\x85", 10) + "花";
  oddNames.p2 = "\\\"/";
  GameRecord draw = everyFieldSet();
  draw.winner = 0;
  draw.reason = "maxturns";
  // 0.1 has no exact binary form, so it reads back equal only if the number is written with enough
  // digits.
  draw.think1Median = 0.1;
  for (const GameRecord& game : {everyFieldSet(), oddNames, draw}) {
    const std::string line = resultLine(game);
    // The only newline is the last byte, so the newline in p2 must be escaped.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    std::string why;
    const std::optional<GameRecord> read = readResultLine(line, &why);
    ASSERT_TRUE(read.has_value()) << why;
    EXPECT_EQ(*read, game);
  }
}

struct AcceptedCase {
  std::string_view what;
  std::string line;
  GameRecord expected;
};

// Fields absent from the line keep the GameRecord defaults; the first case reads winner 0 and
// omits it from the expected record, so the default winner is 0. A null for an optional key counts
// as absent.
const AcceptedCase kAccepted[] = {
    {"only the needed keys",
     R"({"pair":3,"p1":"A","p2":"B","winner":0})",
     {.pair = 3, .p1 = "A", .p2 = "B"}},
    {"other order, other keys and white space",
     " { \"engine\" : {\"nodes\": [1, 2, {\"deep\": null}]}, \"winner\" : 1 ,\t\"p2\":\"B\","
     " \"p1\":\"A\", \"pair\":0, \"seed\":42, \"note\":\"by hand\", \"ok\":true }\r",
     {.pair = 0, .seed = 42, .p1 = "A", .p2 = "B", .winner = 1}},
    {"names in UTF-8 and escaped",
     R"({"pair":2,"p1":"花子","p2":"\u82b1\u5b50 2","winner":1})",
     {.pair = 2, .p1 = "花子", .p2 = "花子 2", .winner = 1}},
    {"null for what the writer did not know",
     R"({"pair":1,"p1":"A","p2":"B","winner":2,"turns":null,"think1_max":null,"reason":null})",
     {.pair = 1, .p1 = "A", .p2 = "B", .winner = 2}},
    {"times in any number form",
     R"({"pair":1,"p1":"A","p2":"B","winner":2,"think1_median":2e1,"think2_max":0.5E-1})",
     {.pair = 1, .p1 = "A", .p2 = "B", .winner = 2, .think1Median = 20, .think2Max = 0.05}},
};

TEST(ResultLine, ReadsLinesThatOtherToolsWrite) {
  for (const AcceptedCase& c : kAccepted) {
    SCOPED_TRACE(c.what);
    std::string why;
    const std::optional<GameRecord> read = readResultLine(c.line, &why);
    ASSERT_TRUE(read.has_value()) << why;
    EXPECT_EQ(*read, c.expected);
  }
}

// All required keys are valid, so only the value under the unknown key "x" decides the outcome.
std::string withUnknown(const std::string& value) {
  return R"({"pair":1,"p1":"A","p2":"B","winner":1,"x":)" + value + "}";
}

// Four required keys plus `count` more: manyKeys(252) makes 256 keys and manyKeys(253) makes 257.
std::string manyKeys(int count) {
  std::string line = R"({"pair":1,"p1":"A","p2":"B","winner":1)";
  for (int i = 0; i < count; ++i) line += ",\"k" + std::to_string(i) + "\":0";
  return line + "}";
}

struct RefusedCase {
  std::string line;
  std::string_view reason;  // a part of the reason given
};

// An empty reason marks a line at a limit that must still be accepted. A null winner is refused
// even though null is accepted for optional keys, and 18446744073709551616 is one past the largest
// 64-bit value. Invalid UTF-8 is refused here, where appendJsonString would replace it. The line
// of 100000 brackets is too deep as well, yet the length is what is reported.
const RefusedCase kRefused[] = {
    {"", "not a JSON object"},
    {"[1, 2]", "not a JSON object"},
    {"pair=1", "not a JSON object"},
    {R"({"pair":1,"p1":"A","p2":"B"})", "\"winner\" is missing"},
    {R"({"p1":"A","p2":"B","winner":1})", "\"pair\" is missing"},
    {R"({"pair":1,"p2":"B","winner":1})", "\"p1\" is missing"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":3})", "\"winner\" is not 0, 1 or 2"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":"1"})", "\"winner\" is not 0, 1 or 2"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1.0})", "\"winner\" is not 0, 1 or 2"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":null})", "\"winner\" is not 0, 1 or 2"},
    {R"({"pair":-1,"p1":"A","p2":"B","winner":1})", "\"pair\" is not a whole number"},
    {R"({"pair":18446744073709551616,"p1":"A","p2":"B","winner":1})",
     "\"pair\" is not a whole number"},
    {R"({"pair":1,"seed":"0x1f","p1":"A","p2":"B","winner":1})", "\"seed\" is not a whole number"},
    {R"({"pair":1,"p1":"","p2":"B","winner":1})", "\"p1\" is empty"},
    {R"({"pair":1,"p1":"A","p2":5,"winner":1})", "\"p2\" is not a string"},
    {R"({"pair":1,"p1":"A","p2":"A","winner":1})", "the same opponent"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1,"turns":-3})", "\"turns\" is not a whole number"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1,"chain2":1.5})", "\"chain2\" is not a whole number"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1,"think1_max":-1})",
     "\"think1_max\" is not a number of milliseconds"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1,"think2_median":1e999})",
     "\"think2_median\" is not a number of milliseconds"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1,"reason":0})", "\"reason\" is not a string"},
    {R"({"schema":2,"pair":1,"p1":"A","p2":"B","winner":1})", "\"schema\" is not 1"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1,"pair":2})", "\"pair\" given twice"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1} x)", "text after the object"},
    {std::string(R"({"pair":1,"p1":"A","p2":"B","winner":1})") + '\0', "text after the object"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":1}{})", "text after the object"},
    {R"({"pair":1,"p1":"A)", "unterminated string"},
    {"{\"pair\":1,\"p1\":\"A\tB\",\"p2\":\"B\",\"winner\":1}", "control byte in a string"},
    {"{\"pair\":1,\"p1\":\"A\xff\",\"p2\":\"B\",\"winner\":1}", "invalid UTF-8 in a string"},
    {"{\"pair\":1,\"p1\":\"\xc0\xaf\",\"p2\":\"B\",\"winner\":1}", "invalid UTF-8 in a string"},
    {"{\"pair\":1,\"p1\":\"\xe8\x8a\",\"p2\":\"B\",\"winner\":1}", "invalid UTF-8 in a string"},
    {R"({"pair":1,"p1":"A\q","p2":"B","winner":1})", "unknown escape"},
    {R"({"pair":1,"p1":"A\u12","p2":"B","winner":1})", "four hex digits"},
    {R"({"pair":1,"p1":"\ud800","p2":"B","winner":1})", "lone high surrogate"},
    {R"({"pair":1,"p1":"\ud800\u0041","p2":"B","winner":1})", "lone high surrogate"},
    {R"({"pair":1,"p1":"\udc00","p2":"B","winner":1})", "lone low surrogate"},
    {R"({"pair":01,"p1":"A","p2":"B","winner":1})", "expected ',' or '}'"},
    {R"({"pair":1.,"p1":"A","p2":"B","winner":1})", "malformed number"},
    {R"({"pair":-,"p1":"A","p2":"B","winner":1})", "malformed number"},
    {R"({"pair":+1,"p1":"A","p2":"B","winner":1})", "expected a value"},
    {R"({"pair":1,"p1":"A","p2":"B","winner":tru})", "expected a value"},
    {R"({"pair":1,)", "expected a key"},
    {R"({"pair":1,})", "expected a key"},
    {R"({pair:1})", "expected a key"},
    {R"({"pair" 1})", "expected ':'"},
    {R"({"pair":1 "p1":"A"})", "expected ',' or '}'"},
    {withUnknown("[1, 2"), "expected ',' or ']'"},
    {withUnknown("{\"a\" 1}"), "expected ':'"},
    {withUnknown(std::string(31, '[') + std::string(31, ']')), ""},
    {withUnknown(std::string(32, '[') + std::string(32, ']')), "nested deeper than 32 levels"},
    {withUnknown(std::string(100000, '[')), "longer than 65536 bytes"},
    {withUnknown("\"" + std::string(4097, 'x') + "\""), "string longer than 4096 bytes"},
    {manyKeys(252), ""},
    {manyKeys(253), "more than 256 keys"},
};

TEST(ResultLine, RefusesMalformedLinesAndSaysWhy) {
  for (const RefusedCase& c : kRefused) {
    // Some lines are 100000 bytes long, so the trace shows only their start.
    SCOPED_TRACE(c.line.substr(0, 120));
    std::string why;
    const std::optional<GameRecord> read = readResultLine(c.line, &why);
    if (c.reason.empty()) {
      EXPECT_TRUE(read.has_value()) << why;
      continue;
    }
    EXPECT_FALSE(read.has_value());
    // The reason need only contain the expected text.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// Blank and whitespace-only lines, CR included, are skipped but still counted, so the line without
// a winner is number 4; the last line is read without a final newline.
TEST(ResultLine, ResultsFileSkipsBlankLinesAndNumbersRefusedOnes) {
  const ResultsReading reading = readResults(
      "{\"pair\":0,\"p1\":\"A\",\"p2\":\"B\",\"winner\":1}\r\n"
      "\n"
      "   \r\n"
      "{\"pair\":0,\"p1\":\"B\",\"p2\":\"A\"}\n"
      "{\"pair\":0,\"p1\":\"B\",\"p2\":\"A\",\"winner\":0}");
  ASSERT_EQ(reading.games.size(), 2u);
  EXPECT_EQ(reading.games[0].winner, 1);
  EXPECT_EQ(reading.games[1].p1, "B");
  ASSERT_EQ(reading.refused.size(), 1u);
  EXPECT_EQ(reading.refused[0].number, 4u);
  EXPECT_EQ(reading.refused[0].reason, "\"winner\" is missing");
}

}  // namespace
