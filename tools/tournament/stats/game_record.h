#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One game of a tournament as a line of its results file: a JSON object on
// a line of its own, so that other tools can read and write the file too.

inline constexpr int kResultsSchema = 1;

struct GameRecord {
  std::uint64_t pair = 0;  // the two games of a seed, sides swapped, share it
  std::uint64_t seed = 0;
  std::string p1{};
  std::string p2{};
  int winner = 0;  // 1 or 2; 0 for a draw
  // "decided", "draw", "maxturns", or the forfeit of the loser: "start",
  // "time", "illegal" or "crash".
  std::string reason{};
  std::int64_t turns = 0;
  std::int64_t chain1 = 0;  // the longest chain of each side
  std::int64_t chain2 = 0;
  double think1Median = 0;  // milliseconds per move
  double think1Max = 0;
  double think2Median = 0;
  double think2Max = 0;

  bool operator==(const GameRecord&) const = default;
};

// The line of `game`, "\n" included, with its keys always in the same order.
std::string resultLine(const GameRecord& game);

// Needs only "pair", "p1", "p2" and "winner"; the other keys of GameRecord
// are read when present and every other key is left alone. Refuses a line
// that is not one JSON object, breaks a bound of JsonLimits, gives a key of
// GameRecord with the wrong type or range, or names the same opponent twice,
// and then says why in `whyRefused`.
std::optional<GameRecord> readResultLine(std::string_view line, std::string* whyRefused = nullptr);

struct RefusedLine {
  std::size_t number = 0;  // from 1
  std::string reason{};
};

struct ResultsReading {
  std::vector<GameRecord> games;
  std::vector<RefusedLine> refused;
};

// Every line of a results file; lines of only white space are skipped.
ResultsReading readResults(std::string_view text);
