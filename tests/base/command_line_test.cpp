/*
 * Tests readCommandLine and helpLines. readCommandLine walks the arguments in order against the
 * CommandLineOption list: a switch runs its set callback, and an option with a read callback takes
 * the next argument as its value. The first wrong argument ends the reading with an error text and
 * leaves the rest unread. helpLines lays out each option's label and help text in two columns.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Settings {
  bool verbose = false;
  bool help = false;
  std::optional<std::string> name;
  // Starts at 7, a value outside the accepted 1 to 99, so any stored number shows up.
  int32_t count = 7;
};

class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineReading read(std::vector<const char*> arguments) {
    return readCommandLine(options_, arguments);
  }

  Settings settings_;
  // The callbacks write into settings_, which is declared before options_ and so exists when the
  // options are built with references to it.
  const std::vector<CommandLineOption> options_{
      {.name = "--verbose", .help = "say more", .set = [this] { settings_.verbose = true; }},
      {.name = "--name", .placeholder = "NAME", .help = "who", .read = textInto(settings_.name)},
      {.name = "--count",
       .placeholder = "N",
       .help = "how many",
       .expected = "a number from 1 to 99",
       .read = numberInto<int32_t>(settings_.count, 1, 99)},
      helpOption([this] { settings_.help = true; }),
  };
};

TEST_F(CommandLineTest, ReadsSwitchesAndValuesInAnyOrder) {
  // "-h" is reported in given as "--help", given follows argument order, and "--verbose" after
  // "--name" is taken only as the name's value.
  const CommandLineReading reading = read({"--count", "99", "-h", "--name", "--verbose"});
  EXPECT_EQ(reading.error, "");
  EXPECT_EQ(reading.given, (std::vector<std::string_view>{"--count", "--help", "--name"}));
  EXPECT_EQ(settings_.count, 99);
  EXPECT_TRUE(settings_.help);
  EXPECT_EQ(settings_.name, "--verbose") << "a value is whatever follows its option";
  EXPECT_FALSE(settings_.verbose);
}

TEST_F(CommandLineTest, StopsAtTheFirstWrongArgument) {
  // Each case ends at its first wrong argument. The number cases refuse zero, 100, a plus sign, a
  // trailing space, an empty text, too many digits and a non-number.
  const struct {
    std::vector<const char*> arguments;
    std::string error;
  } cases[] = {
      {{"verbose", "--verbose"}, "unknown option 'verbose'"},
      {{"-v"}, "unknown option '-v'"},
      {{""}, "unknown option ''"},
      {{"--name"}, "--name needs a value"},
      {{"--count", "0"}, "--count takes a number from 1 to 99, not '0'"},
      {{"--count", "100"}, "--count takes a number from 1 to 99, not '100'"},
      {{"--count", "+5"}, "--count takes a number from 1 to 99, not '+5'"},
      {{"--count", "5 "}, "--count takes a number from 1 to 99, not '5 '"},
      {{"--count", ""}, "--count takes a number from 1 to 99, not ''"},
      {{"--count", "99999999999"}, "--count takes a number from 1 to 99, not '99999999999'"},
      {{"--count", "x", "--verbose"}, "--count takes a number from 1 to 99, not 'x'"},
      {{"--frob", "--verbose"}, "unknown option '--frob'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // settings_ is reset for each case so that one case's effects cannot hide another's.
    settings_ = Settings();
    EXPECT_EQ(read(c.arguments).error, c.error);
    EXPECT_FALSE(settings_.verbose) << "nothing after the wrong argument is read";
    EXPECT_EQ(settings_.count, 7) << "a refused value is not stored";
  }
}

TEST_F(CommandLineTest, HelpLinesStartTheTextsAtTheColumn) {
  // With column 16, each label is padded after its two-space indent so its text starts at
  // character 16: "  --verbose" has 11 characters, then 5 spaces. helpOption brings the "-h,
  // --help" label and its own text.
  EXPECT_EQ(helpLines(options_, 16),
            "  --verbose     say more\n"
            "  --name NAME   who\n"
            "  --count N     how many\n"
            "  -h, --help    show this text\n");
}

// Column 12, and lines of at most 80 columns.
TEST(HelpLinesTest, LaysOutLabelsAndLines) {
  // A label needs two spaces before the column: "eightchr" ends at 10 and fits, while "ninechars"
  // ends at 11 and sends its text to the next line. Text wraps between words to stay within 80
  // columns: 12 + 65 + 3 = 80 fits, one more letter wraps, and an 80-letter word gets its own
  // line. A newline in the text starts a new line at the column and keeps the spaces after it.
  const std::string a65(65, 'a');
  const std::string c80(80, 'c');
  const struct {
    HelpEntry entry;
    std::string lines;
  } cases[] = {
      {{"go", "one\n  two"}, "  go        one\n              two\n"},
      {{"eightchr", "text"}, "  eightchr  text\n"},
      {{"ninechars", "text"}, "  ninechars\n            text\n"},
      {{"w", a65 + " bb"}, "  w         " + a65 + " bb\n"},
      {{"w", a65 + " bbb"}, "  w         " + a65 + "\n            bbb\n"},
      {{"w", "a " + c80 + " d"}, "  w         a\n            " + c80 + "\n            d\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.label + ": " + c.entry.text);
    EXPECT_EQ(helpLines(std::vector<HelpEntry>{c.entry}, 12), c.lines);
  }
}

}  // namespace
