/*
 * Replays the pairing of pairGames game by game. Within one file, the first game of a key waits
 * with its points, and the game that completes the pair adds their sum to the running pentanomial
 * and appends a fresh LLR.
 */
#include "tools/tournament/stats/llr_history.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "tools/tournament/stats/pentanomial.h"

std::vector<double> llrAfterEachPair(std::span<const std::vector<GameRecord>> files,
                                     std::string_view opponent, const SprtBounds& bounds) {
  using PairKey = std::tuple<std::uint64_t, std::string, std::string>;
  std::vector<double> history;
  Pentanomial counts{};
  for (const std::vector<GameRecord>& file : files) {
    // The points of the first game of each pair whose second is still to come.
    std::map<PairKey, int> waiting;
    for (const GameRecord& game : file) {
      if (game.p1 != opponent && game.p2 != opponent) continue;
      const int points = pointsOf(game, opponent);
      const auto& [low, high] = std::minmax(game.p1, game.p2);
      const auto [first, isFirst] = waiting.try_emplace({game.pair, low, high}, points);
      if (isFirst) continue;
      ++counts[first->second + points];
      // Erasing the completed pair lets a third game of the same key start a new pair, just as
      // pairGames pairs games one and two, then three and four.
      waiting.erase(first);
      history.push_back(logLikelihoodRatio(counts, bounds.elo0, bounds.elo1));
    }
  }
  return history;
}
