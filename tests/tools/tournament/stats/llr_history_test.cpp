#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tournament/stats/llr_history.h"
#include "tools/tournament/stats/pentanomial.h"

namespace {

GameRecord game(std::uint64_t pair, std::string p1, std::string p2, int winner) {
  return {.pair = pair, .p1 = std::move(p1), .p2 = std::move(p2), .winner = winner};
}

constexpr SprtBounds kBounds{.elo0 = 0, .elo1 = 50};

double llrOf(const Pentanomial& counts) {
  return logLikelihoodRatio(counts, kBounds.elo0, kBounds.elo1);
}

// Pair 1 ends after pair 2 has: the LLR follows the game that completes each
// pair, not the order the pairs began in.
TEST(LlrHistory, FollowsThePairsInTheOrderTheyWereCompleted) {
  const std::vector<std::vector<GameRecord>> files{{
      game(1, "Chain", "Greedy", 2),
      game(2, "Chain", "Greedy", 1),
      game(7, "Greedy", "Other", 1),
      game(2, "Greedy", "Chain", 2),
      game(1, "Greedy", "Chain", 1),
  }};
  const std::vector<double> history = llrAfterEachPair(files, "Chain", kBounds);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_DOUBLE_EQ(history[0], llrOf({0, 0, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(history[1], llrOf({1, 0, 0, 0, 1}));
}

// Over several files, with a pair value reused in another file, a pair
// played twice in one file and a game left without its partner, the history
// has one value per pair of pairGames and ends at their LLR.
TEST(LlrHistory, EndsAtTheLlrOfAllThePairs) {
  const std::vector<std::vector<GameRecord>> files{
      {game(1, "Chain", "Greedy", 1), game(1, "Greedy", "Chain", 2), game(1, "Chain", "Greedy", 0),
       game(1, "Greedy", "Chain", 1), game(3, "Chain", "Greedy", 2)},
      {game(1, "Greedy", "Chain", 0), game(1, "Chain", "Greedy", 1), game(4, "Chain", "Greedy", 2),
       game(4, "Greedy", "Chain", 1)},
  };
  const std::vector<double> history = llrAfterEachPair(files, "Chain", kBounds);
  const PairedGames paired = pairGames(files, "Chain");
  ASSERT_EQ(static_cast<std::int64_t>(history.size()), paired.pairs);
  EXPECT_DOUBLE_EQ(history.back(), llrOf(paired.pentanomial));
}

}  // namespace
