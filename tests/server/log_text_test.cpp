/*
 * Checks quotedName against a table of inputs. Each expected output wraps the name in double
 * quotes and puts a backslash before quotes and backslashes. Each other listed control byte, lone
 * byte or incomplete sequence is written as a lowercase \xNN per byte. The last two names pass
 * through unchanged.
 */
#include "server/log_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogTextTest, QuotedNamesCarryNothingATerminalWouldObey) {
  const struct {
    std::string name;
    std::string logged;
  } cases[] = {
      {"Alice", "\"Alice\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"\\\"", "\"\\\\\\\"\""},
      {"Eve\n\x1b[2J", "\"Eve\\x0a\\x1b[2J\""},
      {"del\x7F", "\"del\\x7f\""},
      {"\xC2\x9B"
       "2J",
       "\"\\xc2\\x9b2J\""},
      {"\xC2\x85", "\"\\xc2\\x85\""},
      {"\x9B"
       "2J",
       "\"\\x9b2J\""},
      {"\xFF\xFE", "\"\\xff\\xfe\""},
      {"cut\xE2\x82", "\"cut\\xe2\\x82\""},
      {"\xC0\xAF", "\"\\xc0\\xaf\""},
      {"花子", "\"花子\""},
      {"\xC2\xA0\xE2\x82\xAC", "\"\xC2\xA0\xE2\x82\xAC\""},
  };
  for (const auto& [name, logged] : cases) {
    // PrintToString names the input of a failing case.
    EXPECT_EQ(quotedName(name), logged) << ::testing::PrintToString(name);
  }
}

}  // namespace
