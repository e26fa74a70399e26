#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/parse_whole.h"

// Takes the value written after an option; false refuses it and leaves the
// setting as it was.
using OptionValueReader = std::function<bool(const std::string& value)>;

// One option of a program's command line. Each program keeps the table of its
// options: its command line is read with it, and its --help lists it.
struct CommandLineOption {
  std::string_view name{};         // "--port"
  std::string_view shortName{};    // "-h", or empty
  std::string_view placeholder{};  // the value as the help names it ("N"); empty for a switch
  std::string help{};              // its text in --help, '\n' where a line ends
  std::string expected{};          // what a value must be: "--port takes <expected>, not 'x'"
  OptionValueReader read{};        // for an option with a value
  std::function<void()> set{};     // for a switch; none when the program looks at `given`
};

struct CommandLineReading {
  std::string error;                    // why the command line is wrong; empty when it is right
  std::vector<std::string_view> given;  // the names of the options read, in their order
};

// Reads every argument as one of `options`, each followed by its value when
// it takes one, and stops at the first unknown option, missing value or
// refused value.
CommandLineReading readCommandLine(std::span<const CommandLineOption> options,
                                   std::span<const char* const> arguments);

// "-h, --help" and "--version", which every program answers.
CommandLineOption helpOption(std::function<void()> set);
CommandLineOption versionOption(std::function<void()> set);

template <typename Target>
OptionValueReader textInto(Target& target) {
  return [&target](const std::string& value) {
    target = value;
    return true;
  };
}

// Takes a whole decimal number from `lowest` to `highest`.
template <typename Number, typename Target>
OptionValueReader numberInto(Target& target, Number lowest = std::numeric_limits<Number>::min(),
                             Number highest = std::numeric_limits<Number>::max()) {
  return [&target, lowest, highest](const std::string& value) {
    const std::optional<Number> number = parseWhole<Number>(value);
    if (!number || *number < lowest || *number > highest) return false;
    target = *number;
    return true;
  };
}

// A line of --help that is not an option, such as a command.
struct HelpEntry {
  std::string label;
  std::string text;
};

// The help lines of the entries: each label two spaces in and its text from
// `column` on, or from the next line when the label leaves no two spaces
// before the column. A line longer than 80 columns is wrapped at a space.
std::string helpLines(std::span<const HelpEntry> entries, std::size_t column);
std::string helpLines(std::span<const CommandLineOption> options, std::size_t column);
