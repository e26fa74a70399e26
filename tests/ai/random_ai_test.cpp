// The seeded pieces of a repeatable match: the NextTable and the random side.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "ai/random_ai.h"
#include "engine/seeded_next_table.h"
#include "engine/steering.h"

namespace {

// Asks for count answers, each from a default AIView, so any difference between two runs can only
// come from the seed and side given to the constructor.
std::vector<Action> answers(RandomAI& ai, int count) {
  std::vector<Action> result;
  for (int i = 0; i < count; ++i) result.push_back(ai.think(AIView{}));
  return result;
}

// Each placement number must give a placing action (flag 1) whose axis column and child column,
// the axis column plus the rotation's column offset, both lie in 1..kColumns; the set then proves
// that no two numbers share a column and rotation.
TEST(InsidePlacement, GivesTwentyTwoDifferentPlacementsThatKeepBothZeruInTheGrid) {
  std::set<std::pair<int32_t, int32_t>> seen;
  for (int32_t number = 0; number < kInsidePlacements; ++number) {
    const Action action = insidePlacement(number);
    SCOPED_TRACE(number);
    EXPECT_EQ(action.flag, 1);
    const int32_t childColumn = action.column + childOffset(action.rotation).column;
    EXPECT_TRUE(action.column >= 1 && action.column <= kColumns);
    EXPECT_TRUE(childColumn >= 1 && childColumn <= kColumns);
    seen.insert({action.column, action.rotation});
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kInsidePlacements));
}

TEST(RandomAI, RepeatsForTheSameSeedAndSideAndUsesEveryPlacement) {
  RandomAI ai(5, 1);
  RandomAI again(5, 1);
  RandomAI otherSide(5, 2);
  RandomAI otherSeed(6, 1);
  // The same seed and side must replay the same 300 answers, changing either one must change them,
  // and together the answers must use exactly the inside placements.
  const std::vector<Action> played = answers(ai, 300);
  EXPECT_EQ(played, answers(again, 300));
  EXPECT_NE(played, answers(otherSide, 300)) << "two random sides of one match would mirror";
  EXPECT_NE(played, answers(otherSeed, 300));

  std::set<std::pair<int32_t, int32_t>> used;
  for (const Action& action : played) used.insert({action.column, action.rotation});
  std::set<std::pair<int32_t, int32_t>> inside;
  for (int32_t number = 0; number < kInsidePlacements; ++number) {
    inside.insert({insidePlacement(number).column, insidePlacement(number).rotation});
  }
  EXPECT_EQ(used, inside);
}

TEST(SeededNextTable, RepeatsForTheSameSeedAndHoldsOnlyTheFourColours) {
  // A seeded table repeats for its seed, differs for the next seed, and holds colours 1 to 4, each
  // at least once and nothing else.
  const NextTable table = seededNextTable(9);
  EXPECT_EQ(table, seededNextTable(9));
  EXPECT_NE(table, seededNextTable(10));
  std::set<int32_t> colours;
  for (const Pair& pair : table.pairs) colours.insert({pair.axisColour, pair.childColour});
  EXPECT_EQ(colours, (std::set<int32_t>{1, 2, 3, 4}));
}

}  // namespace
