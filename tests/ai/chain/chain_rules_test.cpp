// The chain opponent predicts placements and chains on bit grids; the
// engine is the rules' one source, so both must agree on every position.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "ai/bits/exact_chain.h"
#include "ai/chain/pair_drop.h"
#include "engine/game_core.h"
#include "engine/groups.h"
#include "engine/placement.h"
#include "engine/scoring.h"
#include "tests/support/field_rows.h"
#include "tests/support/grid_fields.h"
#include "tests/support/view_generator.h"

namespace {

// The engine's outcome of a chain: the field left after the last step, how many steps found a
// group, and the points they added to the score.
struct EngineChain {
  Field field;
  int32_t links = 0;
  int32_t points = 0;
};

// The engine's chain, step by step, from link `firstLink`.
EngineChain engineChain(const Field& field, int32_t firstLink) {
  // Each call copies one default GameCore and changes only player 0's field and chain count. The
  // chain count is set to firstLink - 1 so that the engine scores its first step as link
  // firstLink, the same numbering resolveChain takes.
  static const GameCore start;
  GameCore core = start;
  core.fields[0] = field;
  core.chainCount[0] = firstLink - 1;
  EngineChain chain;
  // One pass resolves a step, applies gravity and takes the score difference as that step's
  // points. A field with no group gives 0 links, 0 points and the field unchanged.
  while (hasGroup(core, 0)) {
    const int32_t before = core.score[0];
    resolveChainStep(core, 0);
    applyGravity(core.fields[0]);
    chain.points += core.score[0] - before;
    ++chain.links;
  }
  chain.field = core.fields[0];
  return chain;
}

// Fields from seeded matches, made-up ones with row 13 filled and ojama
// everywhere, settled as every field in play is, and one with full columns.
const std::vector<Field>& positions() {
  // The list is built once, on the first call, by the lambda, and is shared by every test below.
  static const std::vector<Field> fields = [] {
    std::vector<Field> all;
    for (const PlayerKind second : {PlayerKind::Search, PlayerKind::Random}) {
      const std::vector<AIView> match = playMatch(7, PlayerKind::Search, second, 200);
      // Every fourth view of each match is kept, so the positions are spread over whole matches.
      for (size_t i = 0; i < match.size(); i += 4) all.push_back(match[i].ownField);
    }
    for (AIView view : scrambledViews(11, 80)) {
      applyGravity(view.ownField);
      all.push_back(view.ownField);
    }
    // Full columns and columns one short of full, where Zeru cannot land.
    all.push_back(
        fieldFromRows({"1.2...", "213...", "321...", "132...", "213...", "321...", "132...",
                       "213...", "321...", "132...", "213...", "321...", "132x.."}));
    return all;
  }();
  return fields;
}

// One pair of a single colour and three of two colours, so both kinds of pair are dropped.
constexpr Pair kPairs[] = {{1, 1}, {1, 2}, {3, 4}, {4, 2}};

// Every column and rotation whose two Zeru both land on an empty grid, as
// the engine places them, and nothing else.
TEST(ChainRules, ThePlacementsAreEveryOneThatLandsBothZeru) {
  // The engine decides which placements land: for each column and rotation the pair is placed on
  // an empty field, and two filled cells mean both Zeru landed.
  std::set<std::pair<int32_t, int32_t>> landing;
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      GameCore core;
      core.nextTable[0] = {1, 2};
      core.actions[0] = {1, column, rotation};
      placePair(core, 0);
      int32_t placed = 0;
      for (const int32_t cell : core.fields[0]) placed += cell != kEmpty;
      if (placed == 2) landing.insert({column, rotation});
    }
  }
  std::set<std::pair<int32_t, int32_t>> listed;
  for (const Placement placement : kAllPlacements)
    listed.insert({placement.column, placement.rotation});
  // Equal sizes show kAllPlacements holds no placement twice, and equal sets show it matches the
  // engine exactly.
  EXPECT_EQ(listed.size(), kAllPlacements.size());
  EXPECT_EQ(listed, landing);
}

TEST(ChainRules, PlacementsLandAsTheEnginePlacesThem) {
  // Counts the placements dropPair refuses; the final check requires at least one, which the field
  // with full columns supplies.
  int32_t refused = 0;
  const GameCore start;
  for (const Field& field : positions()) {
    for (const Pair pair : kPairs) {
      for (const Placement placement : kAllPlacements) {
        GameCore core = start;
        core.nextTable[0] = pair;
        core.fields[0] = field;
        core.actions[0] = {1, placement.column, placement.rotation};
        placePair(core, 0);

        BitGrid grid = bitGridFromField(field);
        std::array<int32_t, kColumns> heights = columnHeights(grid);
        if (!dropPair(grid, heights, pair, placement)) {
          // Refused exactly where the engine loses a Zeru.
          int32_t before = 0;
          int32_t after = 0;
          for (int32_t cell = 0; cell < kCells; ++cell) {
            before += field[cell] != kEmpty;
            after += core.fields[0][cell] != kEmpty;
          }
          // A refusal is only right where the engine's field gained fewer than two cells, that is,
          // where it lost a Zeru.
          ASSERT_LT(after, before + 2) << rowsOf(field);
          ++refused;
          continue;
        }
        ASSERT_EQ(rowsOf(fieldFromBitGrid(grid)), rowsOf(core.fields[0]))
            << "pair " << pair.axisColour << pair.childColour << " at " << int{placement.column}
            << "/" << int{placement.rotation};
        // dropPair updates `heights` in place, and they must equal the heights measured again from
        // the grid.
        ASSERT_EQ(heights, columnHeights(grid));
      }
    }
  }
  EXPECT_GT(refused, 0);
}

// For every landed placement that leaves a group, resolveChain must give the engine's links,
// points and final field. The thresholds at the end make sure enough chains, and some of four
// links or more, were covered.
TEST(ChainRules, ChainsResolveAsTheEngineResolvesThem) {
  int32_t chains = 0;
  int32_t longest = 0;
  for (const Field& field : positions()) {
    for (const Pair pair : kPairs) {
      for (const Placement placement : kAllPlacements) {
        BitGrid grid = bitGridFromField(field);
        std::array<int32_t, kColumns> heights = columnHeights(grid);
        if (!dropPair(grid, heights, pair, placement)) continue;
        const Field placed = fieldFromBitGrid(grid);
        ASSERT_EQ(hasVanishingGroup(grid), fieldHasGroup(placed)) << rowsOf(placed);
        if (!fieldHasGroup(placed)) continue;
        // Starting at link 5 checks that later links are scored with the engine's multipliers too.
        for (const int32_t firstLink : {1, 5}) {
          BitGrid resolved = grid;
          const ChainOutcome outcome = resolveChain(resolved, firstLink);
          const EngineChain expected = engineChain(placed, firstLink);
          ASSERT_EQ(outcome.links, expected.links) << rowsOf(placed);
          ASSERT_EQ(outcome.points, expected.points) << rowsOf(placed);
          ASSERT_EQ(rowsOf(fieldFromBitGrid(resolved)), rowsOf(expected.field)) << rowsOf(placed);
          // chainLinks gets its own copy of the placed grid, so it starts from the same position
          // as resolveChain did.
          BitGrid counted = grid;
          ASSERT_EQ(chainLinks(counted), expected.links);
        }
        ++chains;
        longest = std::max(longest, engineChain(placed, 1).links);
      }
    }
  }
  EXPECT_GT(chains, 1000);
  EXPECT_GE(longest, 4);
}

// A trigger's chain starts from the group it completes, without looking for
// groups first: one or two Zeru of one colour on top of a column of a grid
// that held no group.
TEST(ChainRules, TriggeredChainsResolveAsTheEngineResolvesThem) {
  int32_t triggers = 0;
  int32_t longest = 0;
  for (const Field& field : positions()) {
    // Only fields that hold no group are used, so the painted cells alone complete the first
    // group.
    if (fieldHasGroup(field)) continue;
    const BitGrid start = bitGridFromField(field);
    const std::array<int32_t, kColumns> heights = columnHeights(start);
    for (int32_t column = 1; column <= kColumns; ++column) {
      for (int32_t colour = 1; colour <= kColourCount; ++colour) {
        for (const int32_t cells : {1, 2}) {
          // The painted cells sit directly on the column's stack: with height 3 and two cells,
          // rows 4 and 5 are painted and `top` is 5. Columns that would pass kPlayRows are
          // skipped.
          const int32_t top = heights[column - 1] + cells;
          if (top > kPlayRows) continue;
          BitGrid grid = start;
          for (int32_t row = heights[column - 1] + 1; row <= top; ++row) {
            grid.colours[colour - 1] |= cellBit(column, row);
          }
          // The group is the connected cells of that colour reached from the top painted cell,
          // within kGroupRows only. Fewer than kVanishSize cells set off nothing and are skipped.
          const Bits group =
              connectedWithin(cellBit(column, top), grid.colours[colour - 1] & kGroupRows);
          if (countCells(group) < kVanishSize) continue;
          const Field placed = fieldFromBitGrid(grid);
          const EngineChain expected = engineChain(placed, 1);
          // resolveChainFrom works on `grid` in place, so `grid` itself is then compared with the
          // engine's final field.
          const ChainOutcome outcome = resolveChainFrom(grid, group);
          ASSERT_EQ(outcome.links, expected.links) << rowsOf(placed);
          ASSERT_EQ(outcome.points, expected.points) << rowsOf(placed);
          ASSERT_EQ(rowsOf(fieldFromBitGrid(grid)), rowsOf(expected.field)) << rowsOf(placed);
          ++triggers;
          longest = std::max(longest, outcome.links);
        }
      }
    }
  }
  EXPECT_GT(triggers, 200);
  EXPECT_GE(longest, 3);
}

TEST(ChainRules, OjamaAndTheTopRowFollowTheEngine) {
  const struct {
    const char* name;
    Field field;
  } cases[] = {
      {"ojama beside a group vanishes, ojama beside ojama stays",
       fieldFromRows({"xx....", "x1....", "1111.."})},
      {"row 13 neither joins a group nor loses its ojama",
       fieldFromRows({"1x....", "11....", "12....", "13....", "24....", "32....", "43....",
                      "24....", "32....", "43....", "24....", "32....", "43...."})},
      {"a group of eleven scores less than one of ten", fieldFromRows({"111111", "11111."})},
      {"two colours at once", fieldFromRows({"11..22", "11..22"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BitGrid grid = bitGridFromField(c.field);
    // Each case starts at link 1 and is compared with the engine on links, points and the final
    // field.
    const ChainOutcome outcome = resolveChain(grid, 1);
    const EngineChain expected = engineChain(c.field, 1);
    EXPECT_EQ(outcome.links, expected.links);
    EXPECT_EQ(outcome.points, expected.points);
    EXPECT_EQ(rowsOf(fieldFromBitGrid(grid)), rowsOf(expected.field));
  }
}

}  // namespace
