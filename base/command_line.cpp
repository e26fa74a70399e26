/*
 * Reads a program's arguments against its option table and lays the table out as --help text.
 * readCommandLine walks the arguments once. It looks each one up by long or short name, calls a
 * switch's set or a valued option's read, and records each accepted name in `given`. The first
 * problem ends the walk with an error. helpLines builds one label per option and wraps its text to
 * 80 columns from a given column.
 */
#include "base/command_line.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kLabelGap = 2;

const CommandLineOption* findOption(std::span<const CommandLineOption> options,
                                    std::string_view written) {
  const auto found = std::find_if(options.begin(), options.end(), [written](const auto& option) {
    // An empty shortName must not match, or an empty argument would find the option.
    return written == option.name || (!option.shortName.empty() && written == option.shortName);
  });
  return found == options.end() ? nullptr : &*found;
}

std::string labelOf(const CommandLineOption& option) {
  std::string label;
  if (!option.shortName.empty()) label.append(option.shortName).append(", ");
  label.append(option.name);
  if (!option.placeholder.empty()) label.append(" ").append(option.placeholder);
  return label;
}

// One line of text after `lead`, broken at spaces into lines that end by the
// help width, each further one starting at `column`; a word longer than a
// line gets a line of its own.
void appendWrapped(std::string& out, std::string lead, std::string_view text, std::size_t column) {
  // Breaking goes on while the line would pass 80 columns and the lead still leaves room. A lead
  // of 80 or more just gets the rest appended.
  while (lead.size() + text.size() > kHelpWidth && lead.size() < kHelpWidth) {
    // This finds the last space the line can hold: with a 20-column lead, the last space at or
    // before index 60 of the text.
    std::size_t space = text.rfind(' ', kHelpWidth - lead.size());
    // A space at 0 would give an empty line, and no space in range means the first word is too
    // long. Either way the break comes after the first word, past the width if need be.
    if (space == std::string_view::npos || space == 0) space = text.find(' ', 1);
    if (space == std::string_view::npos) break;
    out += lead;
    out += text.substr(0, space);
    out += '\n';
    text.remove_prefix(space + 1);
    lead.assign(column, ' ');
  }
  out += lead;
  out += text;
  out += '\n';
}

}  // namespace

CommandLineReading readCommandLine(std::span<const CommandLineOption> options,
                                   std::span<const char* const> arguments) {
  CommandLineReading reading;
  for (std::size_t next = 0; next < arguments.size();) {
    const std::string written = arguments[next++];
    const CommandLineOption* option = findOption(options, written);
    if (option == nullptr) {
      reading.error = "unknown option '" + written + "'";
      break;
    }
    if (option->placeholder.empty()) {
      // A switch without `set` is still recorded in `given`.
      if (option->set) option->set();
    } else if (next == arguments.size()) {
      reading.error = written + " needs a value";
      break;
    } else if (const std::string value = arguments[next++]; !option->read(value)) {
      reading.error = written + " takes " + option->expected + ", not '" + value + "'";
      break;
    }
    reading.given.push_back(option->name);
  }
  return reading;
}

CommandLineOption helpOption(std::function<void()> set) {
  return {.name = "--help", .shortName = "-h", .help = "show this text", .set = std::move(set)};
}

CommandLineOption versionOption(std::function<void()> set) {
  return {.name = "--version", .help = "print the version", .set = std::move(set)};
}

std::string helpLines(std::span<const HelpEntry> entries, std::size_t column) {
  std::string out;
  for (const HelpEntry& entry : entries) {
    std::string lead = "  " + entry.label;
    // The label and a two-space gap must fit before the column, or the label gets a line of its
    // own. With column 24, "  --budget-ms MS" is 16 long and fits.
    if (lead.size() + kLabelGap > column) {
      out += lead + "\n";
      lead.clear();
    }
    // Pads the lead, or the cleared one, with spaces up to the column.
    lead.resize(column, ' ');
    std::string_view text = entry.text;
    // Each '\n' in the help text starts a new wrapped line at the column.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
      appendWrapped(out, lead, text.substr(0, end), column);
      text.remove_prefix(end + 1);
      lead.assign(column, ' ');
    }
    appendWrapped(out, lead, text, column);
  }
  return out;
}

std::string helpLines(std::span<const CommandLineOption> options, std::size_t column) {
  std::vector<HelpEntry> entries;
  for (const CommandLineOption& option : options) entries.push_back({labelOf(option), option.help});
  return helpLines(entries, column);
}
