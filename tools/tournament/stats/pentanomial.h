#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/tournament/stats/game_record.h"

// The game pairs of one opponent counted by the points it took from each
// pair: LL, LD+DL, LW+DD+WL, DW+WD, WW.
using Pentanomial = std::array<std::int64_t, 5>;

struct PairedGames {
  Pentanomial pentanomial{};
  std::int64_t pairs = 0;
  std::int64_t incomplete = 0;  // pairs of which one game is missing, left out
};

// 2 for a win of `opponent`, 1 for a draw, 0 for a loss.
int pointsOf(const GameRecord& game, std::string_view opponent);

// The pairs that `opponent` played, from its side. Two games pair up when
// they come from the same results file, have the same pair value and the
// same two opponents; more than two such games pair up in the order they
// were written, and one left over is incomplete.
PairedGames pairGames(std::span<const std::vector<GameRecord>> files, std::string_view opponent);

// The counts with an empty cell as a thousandth of a pair, so that the
// statistics stay finite when a cell was never reached.
std::array<double, 5> regularized(const Pentanomial& pentanomial);
