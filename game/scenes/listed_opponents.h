#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The programs the player lists in opponents.ini in the working directory,
// beside setting.ini, to play against from the local menu. Each section is
// one program, in file order: its name names the program, `command=` is the
// command line (split into words as a shell splits them, without running
// one) and `budget=` the milliseconds it has for each answer.
constexpr const char* kListedOpponentsFile = "opponents.ini";

// As many as the local menu has room for below its own entries; the sections
// after these are not read.
constexpr std::size_t kMaxListedOpponents = 15;
// A bigger file is not read at all.
constexpr std::size_t kMaxListedOpponentsFileBytes = 64 * 1024;
constexpr std::size_t kMaxListedNameBytes = 32;
constexpr std::size_t kMaxListedCommandBytes = 1024;
constexpr std::chrono::milliseconds kDefaultListedBudget{1000};
constexpr std::chrono::milliseconds kShortestListedBudget{100};
constexpr std::chrono::milliseconds kLongestListedBudget{60000};

struct ListedOpponent {
  std::string name;  // the section's name, cut and fit to be drawn
  std::string commandLine;
  std::chrono::milliseconds budget = kDefaultListedBudget;

  bool operator==(const ListedOpponent&) const = default;
};

// The programs of the file; none without it. A section without a name or
// without a command that splits into words is left out with a log line, and
// a budget out of range is brought to the nearest end of it.
std::vector<ListedOpponent> readListedOpponents();

// The scene parameter that starts the local match against the program, and
// the program that a parameter names; nothing for any other parameter.
std::string matchParameterOf(const ListedOpponent& opponent);
std::optional<ListedOpponent> listedOpponentOf(std::string_view parameter);
