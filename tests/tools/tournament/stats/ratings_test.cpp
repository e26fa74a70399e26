/*
 * Checks that crossTable sums games into win, draw and loss counts per pairing, and that
 * rateOpponents fits Elo ratings with 95% errors relative to a chosen anchor. A fixture of three
 * opponents is compared with reference values for two anchors. Two more cases cover an opponent
 * with a perfect score and opponents that share no games with the anchor.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tools/tournament/stats/cross_table.h"
#include "tools/tournament/stats/ratings.h"

namespace {

GameRecord game(std::string p1, std::string p2, int winner) {
  return {.p1 = std::move(p1), .p2 = std::move(p2), .winner = winner};
}

// Adds wins, draws and losses as seen from `one`, with `one` and `two` swapping sides from game to
// game.
void addGames(std::vector<GameRecord>& games, const std::string& one, const std::string& two,
              int wins, int draws, int losses) {
  // Sides alternate, so that the table has to turn the games of the second
  // side around.
  for (int i = 0; i < wins; ++i) {
    games.push_back(i % 2 == 0 ? game(one, two, 1) : game(two, one, 2));
  }
  for (int i = 0; i < draws; ++i)
    games.push_back(i % 2 == 0 ? game(one, two, 0) : game(two, one, 0));
  for (int i = 0; i < losses; ++i) {
    games.push_back(i % 2 == 0 ? game(two, one, 1) : game(one, two, 2));
  }
}

// A is stronger than B, and B than C.
class ThreeOpponents : public ::testing::Test {
 protected:
  // With the one extra game, A against B is +12 =6 -2; C against A is added from C's side as +1 =4
  // -15.
  ThreeOpponents() {
    games_.push_back(game("A", "B", 1));
    addGames(games_, "A", "B", 11, 6, 2);
    addGames(games_, "C", "A", 1, 4, 15);
    addGames(games_, "B", "C", 11, 5, 4);
  }
  std::vector<GameRecord> games_;
};

// Opponents are listed in the order first seen, and each pairing counts from the side of the
// earlier one: A against C reads +15 =4 -1, C's own result turned around.
TEST_F(ThreeOpponents, CrossTableCountsFromTheSideOfTheOneSeenFirst) {
  const CrossTable table = crossTable(games_);
  ASSERT_EQ(table.opponents, (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_EQ(table.pairings.size(), 3u);
  const std::pair<std::size_t, std::size_t> who[] = {{0, 1}, {0, 2}, {1, 2}};
  const std::int64_t wdl[][3] = {{12, 6, 2}, {15, 4, 1}, {11, 5, 4}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table.pairings[i].first, who[i].first);
    EXPECT_EQ(table.pairings[i].second, who[i].second);
    EXPECT_EQ(table.pairings[i].wins, wdl[i][0]);
    EXPECT_EQ(table.pairings[i].draws, wdl[i][1]);
    EXPECT_EQ(table.pairings[i].losses, wdl[i][2]);
  }
}

// From reference_values.py, which fits the same model with the
// minorization-maximization iteration instead of Newton's method and
// inverts the 2x2 information matrix by hand.
struct RatingsCase {
  std::size_t anchor;
  double elo[3];
  double error95[3];
};

// Changing the anchor shifts every rating by the same amount: with A as anchor B is -173.68 and C
// -288.59, with B as anchor C is -288.59 + 173.68 = -114.91.
const RatingsCase kRatingsCases[] = {
    {0, {0, -173.68336375, -288.592868892}, {0, 140.262768341, 151.995034408}},
    {1, {173.68336375, 0, -114.909505142}, {140.262768341, 0, 134.696571105}},
};

TEST_F(ThreeOpponents, RatingsMatchTheReferenceValuesForEachAnchor) {
  const CrossTable table = crossTable(games_);
  for (const RatingsCase& c : kRatingsCases) {
    SCOPED_TRACE(c.anchor);
    const std::vector<Rating> ratings = rateOpponents(table, c.anchor);
    ASSERT_EQ(ratings.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(ratings[i].name, table.opponents[i]);
      ASSERT_TRUE(ratings[i].elo.has_value());
      EXPECT_NEAR(*ratings[i].elo, c.elo[i], 1e-7);
      EXPECT_NEAR(*ratings[i].error95, c.error95[i], 1e-7);
    }
  }
}

// A won all 30 games against B, where a plain maximum-likelihood fit has no finite answer; C is
// even with the anchor B after +10 =10 -10, so it rates at 0.
TEST(Ratings, AnOpponentThatWonEveryGameStaysFinite) {
  std::vector<GameRecord> games;
  addGames(games, "A", "B", 30, 0, 0);
  addGames(games, "B", "C", 10, 10, 10);
  const std::vector<Rating> ratings = rateOpponents(crossTable(games), 1);
  ASSERT_TRUE(ratings[0].elo.has_value());
  EXPECT_GT(*ratings[0].elo, 400);
  EXPECT_LT(*ratings[0].elo, 2000);
  EXPECT_NEAR(*ratings[2].elo, 0, 1e-9);
}

// A and B share no games with C and D; with A as anchor, B is even at +5 =5 -5 and rates 0, while
// C and D get neither a rating nor an error.
TEST(Ratings, OpponentsThatNoGamesLinkToTheAnchorHaveNoRating) {
  std::vector<GameRecord> games;
  addGames(games, "A", "B", 5, 5, 5);
  addGames(games, "C", "D", 8, 1, 1);
  const std::vector<Rating> ratings = rateOpponents(crossTable(games), 0);
  ASSERT_EQ(ratings.size(), 4u);
  EXPECT_NEAR(*ratings[1].elo, 0, 1e-9);
  EXPECT_FALSE(ratings[2].elo.has_value());
  EXPECT_FALSE(ratings[3].error95.has_value());
}

}  // namespace
