#include "ai/chain/chain_ai.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/bits/exact_chain.h"
#include "ai/chain/pair_drop.h"
#include "engine/groups.h"
#include "tests/support/field_rows.h"
#include "tests/support/view_generator.h"

namespace {

AIView viewOf(const Field& own, Pair first, Pair second, Pair third) {
  AIView view;
  view.ownField = own;
  view.ownPairs = {first, second, third};
  view.enemyPairs = view.ownPairs;
  return view;
}

// What the answer does to the field.
struct Outcome {
  bool lands = false;
  bool reachable = false;
  bool fires = false;
  bool fillsDeathCell = false;
};

Outcome outcomeOf(const AIView& view, Action answer) {
  Outcome outcome;
  const Placement placement{static_cast<int8_t>(answer.column),
                            static_cast<int8_t>(answer.rotation)};
  BitGrid grid = bitGridFromField(view.ownField);
  std::array<int32_t, kColumns> heights = columnHeights(grid);
  outcome.reachable = isReachable(heights, placement);
  outcome.lands = dropPair(grid, heights, view.ownPairs[0], placement);
  outcome.fires = hasVanishingGroup(grid);
  outcome.fillsDeathCell =
      static_cast<bool>(occupiedCells(grid) & cellBit(kDeathColumn, kDeathRow));
  return outcome;
}

TEST(ChainAI, AnswersTheSameForTheSameView) {
  std::vector<AIView> views;
  const std::vector<AIView> match = playMatch(3, PlayerKind::Search, PlayerKind::Random, 60);
  for (size_t i = 0; i < match.size(); i += 6) views.push_back(match[i]);
  ChainAI first;
  ChainAI second;
  std::vector<Action> answers;
  for (const AIView& view : views) answers.push_back(first.think(view));
  for (size_t i = 0; i < views.size(); ++i) {
    EXPECT_EQ(second.think(views[i]), answers[i]);
    EXPECT_EQ(first.think(views[i]), answers[i]);
  }
}

TEST(ChainAI, PlacesWhereAPlayerCouldAndNeverLosesAZeru) {
  ChainAI ai;
  const std::vector<AIView> match = playMatch(5, PlayerKind::Search, PlayerKind::Search, 200);
  for (size_t i = 0; i < match.size(); i += 3) {
    const AIView& view = match[i];
    const Action answer = ai.think(view);
    ASSERT_EQ(answer.flag, 1);
    if (fieldHasGroup(view.ownField)) continue;  // its chain runs: the answer is ignored
    const Outcome outcome = outcomeOf(view, answer);
    BitGrid grid = bitGridFromField(view.ownField);
    const std::array<int32_t, kColumns> heights = columnHeights(grid);
    bool anyChoice = false;
    for (const Placement placement : kAllPlacements) {
      BitGrid trial = grid;
      std::array<int32_t, kColumns> trialHeights = heights;
      anyChoice = anyChoice || (isReachable(heights, placement) &&
                                dropPair(trial, trialHeights, view.ownPairs[0], placement));
    }
    if (!anyChoice) continue;
    EXPECT_TRUE(outcome.reachable && outcome.lands) << rowsOf(view.ownField);
  }
}

// Two 1s beside column 2: two more there vanish with them, and the 2 above
// falls onto the row of 2s.
const Field kTwoLinksReady = fieldFromRows({"2.....", "1.....", "1222.."});

TEST(ChainAI, KeepsASmallChainWhileThereIsRoomAndNothingComes) {
  // A pair of 1s on the left sets off two links; with an empty enemy and
  // nothing pending, building on is better.
  const AIView view = viewOf(kTwoLinksReady, {1, 1}, {3, 4}, {4, 3});
  ChainAI ai;
  EXPECT_FALSE(outcomeOf(view, ai.think(view)).fires);
}

TEST(ChainAI, FiresWhenOjamaWouldOtherwiseFallNow) {
  // Thirty ojama fall at its next placement that sets off nothing; the 1s
  // can set off a chain that cancels part of them.
  const AIView view = viewOf(kTwoLinksReady, {1, 1}, {3, 4}, {4, 3});
  MatchSituation situation;
  situation.pendingOjama[0] = 30;
  ChainAI ai;
  EXPECT_TRUE(outcomeOf(view, ai.thinkSeeing(view, situation)).fires);
}

TEST(ChainAI, StaysOffTheDeathCellWhenItCan) {
  const AIView view = viewOf(fieldFromRows({"..1...", "..2...", "..3...", "..4...", "..1...",
                                            "..2...", "..3...", "..4...", "..1...", "..2..."}),
                             {3, 3}, {4, 4}, {1, 2});
  ChainAI ai;
  EXPECT_FALSE(outcomeOf(view, ai.think(view)).fillsDeathCell);
}

}  // namespace
