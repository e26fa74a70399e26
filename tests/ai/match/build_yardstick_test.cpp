/*
 * Checks the build yardstick. longestChainOfOnePlacement finds the longest chain that one
 * placement can set off on player 0's grid. measureBuild plays a builder from a seed and reports
 * whether it topped out, how many chains it fired and how many links it built up.
 */
#include "ai/match/build_yardstick.h"

#include <gtest/gtest.h>

#include "ai/chain/chain_ai.h"
#include "tests/support/field_rows.h"

namespace {

struct HeldChainCase {
  const char* name;
  std::initializer_list<std::string_view> rows;
  int32_t links;
};

TEST(BuildYardstick, CountsTheLongestChainThatOnePlacementSetsOff) {
  const HeldChainCase cases[] = {
      {"an empty grid", {"......"}, 0},
      {"one group short of a Zeru", {"1.....", "1.....", "1....."}, 1},
      // Red on column 2 clears column 1's reds; its blue falls beside three.
      {"a two-link stair", {"2.....", "1.....", "12....", "122..."}, 2},
      // Cells in row 13 never join a group.
      {"reds only in row 13",
       {"111...", "234234", "342342", "423423", "234234", "342342", "423423", "234234", "342342",
        "423423", "234234", "342342", "423423"},
       0},
  };
  // A fresh GameCore for each case, with only player 0's field replaced.
  for (const HeldChainCase& held : cases) {
    SCOPED_TRACE(held.name);
    GameCore core;
    core.fields[0] = fieldFromRows(held.rows);
    EXPECT_EQ(longestChainOfOnePlacement(core, 0), held.links);
  }
}

// Always drops its pair on the middle column, as nobody should.
class MiddleStacker final : public ZeruAI {
 public:
  Action think(const AIView&) override { return {1, 3, 0}; }
};

TEST(BuildYardstick, ABuilderThatFillsTheDeathCellIsCountedAsToppedOut) {
  MiddleStacker stacker;
  // Always dropping on the middle column must end in toppedOut, with no links counted.
  const BuildMeasure measure = measureBuild(stacker, 1, 30);
  EXPECT_TRUE(measure.toppedOut);
  EXPECT_EQ(measure.links, 0);
}

TEST(BuildYardstick, ChainAIWithItsFiringHeldOnlyBuilds) {
  for (const uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    // With firing held, ChainAI must fire nothing, survive, and hold a chain of at least six
    // links, for both seeds.
    ChainAI builder(ChainFiring::Held);
    const BuildMeasure measure = measureBuild(builder, seed, 30);
    EXPECT_FALSE(measure.toppedOut);
    EXPECT_EQ(measure.firedChains, 0);
    EXPECT_GE(measure.links, 6) << "a chain is built";
  }
}

}  // namespace
