/*
 * Counts one opponent's game pairs. pointsOf scores a game from that opponent's side, pairGames
 * groups games by file, pair value and the two names, and regularized gives the statistics counts
 * with no empty cell.
 */
#include "tools/tournament/stats/pentanomial.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

int pointsOf(const GameRecord& game, std::string_view opponent) {
  if (game.winner == 0) return 1;
  // Any nonzero winner other than 1 is a win of p2: with the opponent as p2 and winner 2, false ==
  // false gives 2.
  return (game.winner == 1) == (game.p1 == opponent) ? 2 : 0;
}

PairedGames pairGames(std::span<const std::vector<GameRecord>> files, std::string_view opponent) {
  using PairKey = std::tuple<std::size_t, std::uint64_t, std::string, std::string>;
  std::map<PairKey, std::vector<int>> pointsByPair;
  for (std::size_t file = 0; file < files.size(); ++file) {
    for (const GameRecord& game : files[file]) {
      if (game.p1 != opponent && game.p2 != opponent) continue;
      // Sorting the two names makes both seatings of the same two opponents one key.
      const auto& [low, high] = std::minmax(game.p1, game.p2);
      pointsByPair[{file, game.pair, low, high}].push_back(pointsOf(game, opponent));
    }
  }
  PairedGames paired;
  for (const auto& [key, points] : pointsByPair) {
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      // The pair's sum, 0 to 4, is the cell it counts in: a win and a draw, 2 + 1, land in cell 3.
      ++paired.pentanomial[points[i] + points[i + 1]];
      ++paired.pairs;
    }
    paired.incomplete += static_cast<std::int64_t>(points.size() % 2);
  }
  return paired;
}

std::array<double, 5> regularized(const Pentanomial& pentanomial) {
  std::array<double, 5> counts{};
  for (std::size_t i = 0; i < counts.size(); ++i) {
    counts[i] = pentanomial[i] == 0 ? 1e-3 : static_cast<double>(pentanomial[i]);
  }
  return counts;
}
