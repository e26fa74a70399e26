/*
 * Reads the player's opponents.ini into a list of outside programs for the local menu, and turns
 * one entry into a scene parameter and back. The file is checked as a whole first, then each
 * section's name, command and budget are read and kept only when unusableReason accepts them.
 * listedOpponentOf runs the same checks again, so a match starts only for a program that could
 * have been listed.
 */
#include "game/scenes/listed_opponents.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ai/outside/command_words.h"
#include "base/log.h"
#include "base/outside_text.h"
#include "base/parse_whole.h"
#include "base/profile_reader.h"

namespace {

// Marks the parameter of a listed program: no built-in opponent is named so.
constexpr std::string_view kParameterTag = "opponents.ini";

void logListLine(std::string_view text) {
  logLine(std::string(kListedOpponentsFile) + ":" + std::string(text));
}

void logSkipped(std::string_view name, std::string_view reason) {
  std::string line = "[";
  line += escapedForLog(name);
  line += "]を飛ばします(";
  line += reason;
  line += ')';
  logListLine(line);
}

// Cut to at most `maxBytes` without splitting a UTF-8 sequence.
std::string cutAtCharacter(std::string text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// Why the file is not read at all; empty when it is, or when there is none.
std::string unreadableFileReason() {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(kListedOpponentsFile, error);
  // A missing file, or one whose status cannot be read, gives no reason, so the list is empty
  // without a log line.
  if (!std::filesystem::exists(status)) return "";
  if (!std::filesystem::is_regular_file(status)) return "ファイルではないので読みません";
  const std::uintmax_t size = std::filesystem::file_size(kListedOpponentsFile, error);
  if (error || size > kMaxListedOpponentsFileBytes) return "大きすぎるので読みません";
  return "";
}

// Why the section cannot be listed; empty when it can.
std::string unusableReason(const ListedOpponent& opponent) {
  if (opponent.name.empty()) return "名前がありません";
  if (opponent.commandLine.empty()) return "commandがありません";
  if (opponent.commandLine.size() > kMaxListedCommandBytes) return "commandが長すぎます";
  if (!splitCommandWords(opponent.commandLine)) return "commandを読めません";
  return "";
}

std::chrono::milliseconds budgetWithinRange(std::chrono::milliseconds budget) {
  return std::clamp(budget, kShortestListedBudget, kLongestListedBudget);
}

}  // namespace

std::vector<ListedOpponent> readListedOpponents() {
  std::vector<ListedOpponent> listed;
  if (const std::string reason = unreadableFileReason(); !reason.empty()) {
    logListLine(reason);
    return listed;
  }
  std::vector<std::string> sections =
      readProfileSectionNames(kListedOpponentsFile, kMaxListedOpponents + 1);
  if (sections.size() > kMaxListedOpponents) {
    logListLine(std::to_string(kMaxListedOpponents + 1) + "番目からのセクションは読みません");
    sections.pop_back();
  }
  for (const std::string& section : sections) {
    ListedOpponent opponent;
    opponent.name = cutAtCharacter(printableForScreen(section), kMaxListedNameBytes);
    // One byte over the limit is asked for so that an overlong command still reaches the length
    // check in unusableReason.
    opponent.commandLine =
        readProfileString(kListedOpponentsFile, section, "command", "", kMaxListedCommandBytes + 1);
    opponent.budget = budgetWithinRange(std::chrono::milliseconds(
        readProfileInt(kListedOpponentsFile, section, "budget",
                       static_cast<int32_t>(kDefaultListedBudget.count()))));
    if (const std::string reason = unusableReason(opponent); !reason.empty()) {
      logSkipped(opponent.name, reason);
      continue;
    }
    listed.push_back(std::move(opponent));
  }
  return listed;
}

std::string matchParameterOf(const ListedOpponent& opponent) {
  // Tag, name and budget take one line each, and the command is the rest; e.g. name Foo, budget
  // 1000 and command ./bot -x give opponents.ini, Foo, 1000 and ./bot -x on four lines.
  return std::string(kParameterTag) + "\n" + opponent.name + "\n" +
         std::to_string(opponent.budget.count()) + "\n" + opponent.commandLine;
}

std::optional<ListedOpponent> listedOpponentOf(std::string_view parameter) {
  std::vector<std::string_view> lines;
  while (lines.size() < 3) {
    const std::size_t end = parameter.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(parameter.substr(0, end));
    parameter.remove_prefix(end + 1);
  }
  const std::optional<int64_t> budget = parseWhole<int64_t>(lines[2]);
  if (lines[0] != kParameterTag || !budget) return std::nullopt;
  ListedOpponent opponent{std::string(lines[1]), std::string(parameter),
                          std::chrono::milliseconds(*budget)};
  // A budget the clamp would move, e.g. 50, makes the parameter invalid instead of being brought
  // into range as when reading the file.
  if (opponent.budget != budgetWithinRange(opponent.budget) || !unusableReason(opponent).empty()) {
    return std::nullopt;
  }
  return opponent;
}
