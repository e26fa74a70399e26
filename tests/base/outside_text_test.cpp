/*
 * Turns text from outside the program into two safe forms. escapedForLog keeps every byte but
 * writes control bytes, bytes of broken UTF-8 and the backslash as escapes. printableForScreen
 * drops control characters and puts '?' for each byte that is not part of valid UTF-8. Valid
 * printable characters, multibyte ones included, pass through both forms unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/outside_text.h"

namespace {

struct OutsideTextCase {
  std::string_view what;
  std::string raw;
  std::string forLog;
  std::string forScreen;
};

// Each case lists the raw bytes, then the log form, then the screen form; a doubled backslash in
// the log keeps a literal "\x1b" from looking like an escape.
const OutsideTextCase kCases[] = {
    {"plain ASCII", "Robo 2", "Robo 2", "Robo 2"},
    {"Japanese", "花子", "花子", "花子"},
    {"window title sequence", "\x1b]2;pwned\x07", "\\x1b]2;pwned\\x07", "]2;pwned"},
    {"clear screen", "a\x1b[2Jb", "a\\x1b[2Jb", "a[2Jb"},
    {"C1 CSI as UTF-8",
     "x\xc2\x9b"
     "31m",
     "x\\xc2\\x9b31m", "x31m"},
    {"raw C1 byte", "x\x9by", "x\\x9by", "x?y"},
    {"newline and DEL", "a\nb\x7f", "a\\x0ab\\x7f", "ab"},
    {"backslash cannot fake an escape", "\\x1b", "\\\\x1b", "\\x1b"},
    {"cut multibyte character", "\xe8\x8a", "\\xe8\\x8a", "??"},
    {"overlong slash", "\xc0\xaf", "\\xc0\\xaf", "??"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80", "???"},
    {"NBSP is printable",
     "a\xc2\xa0"
     "b",
     "a\xc2\xa0"
     "b",
     "a\xc2\xa0"
     "b"},
    {"four-byte character", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
};

TEST(OutsideText, EscapedForLogAndPrintableForScreen) {
  for (const OutsideTextCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(escapedForLog(c.raw), c.forLog);
    EXPECT_EQ(printableForScreen(c.raw), c.forScreen);
  }
}

// Feeds all 256 byte values in one string and requires that no C0 control, DEL or byte from 0x80
// to 0x9F comes out, even inside a longer sequence.
TEST(OutsideText, NoLoneByteReachesTheLogAsAControlByte) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  for (const char c : escapedForLog(everyByte)) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_FALSE(byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) << int{byte};
  }
}

}  // namespace
