/*
 * Checks the bit-grid chain helpers against plain expectations and against the engine: countCells
 * against std::popcount, vanishingGroups and simulateChain on hand-drawn fields, the step limit of
 * simulateChain, and settleColumns against applyGravity. Each field is written as text rows with
 * the first string as the top row, so row 13 comes first when thirteen are given. fieldFromRows
 * builds it and bitGridFromField converts it. Results go back through fieldFromBitGrid and are
 * compared as rows, so a failure prints readable fields.
 */
#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <string_view>

#include "ai/bits/bit_chain.h"
#include "ai/bits/bit_grid.h"
#include "ai/bits/chain_loop.h"
#include "engine/groups.h"
#include "tests/support/field_rows.h"
#include "tests/support/grid_fields.h"
#include "tests/support/view_generator.h"

namespace {

// The portable count adds both words' counts nibble by nibble; full
// nibbles in both words once carried into the next byte.
TEST(CountCells, CountsEveryCellOfBothWords) {
  // Each case is one pair of words, and the expected count is the sum of both words' popcounts:
  // the 0x00f0 case gives 16 per word, 32 in all, and the all-ones case gives 128.
  const struct {
    uint64_t low;
    uint64_t high;
  } cases[] = {
      {0, 0},
      {0x0000000000001ffeu, 0},
      {0x003e0000007e1ffeu, 0x0000000000063ffeu},
      {0x3ffe3ffe3ffe3ffeu, 0x0000000000003ffeu},
      {0x3ffe3ffe3ffe3ffeu, 0x000000003ffe3ffeu},
      {0x00f000f000f000f0u, 0x00f000f000f000f0u},
      {0xffffffffffffffffu, 0xffffffffffffffffu},
  };
  for (const auto& c : cases) {
    // The words are printed in hex, so a failing case can be told from the others.
    SCOPED_TRACE(testing::Message() << std::hex << c.low << " " << c.high);
    EXPECT_EQ(countCells(Bits::fromWords(c.low, c.high)),
              std::popcount(c.low) + std::popcount(c.high));
  }
}

// The expected value is the number of cells over every vanishing group. Two disjoint groups of
// four give 8, and a shape of three gives 0. In the last case only rows 10 to 13 of column 1 hold
// four 1s, and 0 is expected because row 13 cannot join a group.
TEST(VanishingGroups, FindsEveryShapeOfFourAndNothingSmaller) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> rows;
    int32_t vanishing;
  } cases[] = {
      {"column of four", {"1.....", "1.....", "1.....", "1....."}, 4},
      {"row of four", {"..1111"}, 4},
      {"square", {"11....", "11...."}, 4},
      {"L", {"1.....", "1.....", "11...."}, 4},
      {"T", {".1....", "111..."}, 4},
      {"S", {".11...", "11...."}, 4},
      {"long snake", {"111.11", "..111."}, 8},
      {"three in a row", {"111..."}, 0},
      {"corner of three", {"1.....", "11...."}, 0},
      {"two pairs touching at a corner", {"..11..", "11...."}, 0},
      {"two separate groups", {"1...1.", "1...1.", "11..11"}, 8},
      {"two lines of three in other colours side by side", {"12....", "12....", "12...."}, 0},
      {"a three beside a pair of another colour", {"1.....", "12....", "122..."}, 0},
      {"only row 13 would make four",
       {"1.....", "1.....", "1.....", "1.....", "2.....", "3.....", "2.....", "3.....", "2.....",
        "3.....", "2.....", "3.....", "2....."},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BitGrid grid = bitGridFromField(fieldFromRows(c.rows));
    // Only the first element of what vanishingGroups returns is counted.
    EXPECT_EQ(countCells(vanishingGroups(grid)[0]), c.vanishing);
  }
}

// Each expected score is cells times 10 times the step's multiplier: four cells give 4 * 10 * 1 =
// 40, ten cells give 10 * 10 * 7 = 700, two colours of four each give 8 * 10 * 3 = 240, and a
// second step of four gives 4 * 10 * 8 = 320. Ojama cells add nothing, so the ojama case still
// scores 40.
TEST(SimulateChain, ScoresWithTheSearchTablesAndLeavesTheResolvedGrid) {
  const std::initializer_list<std::string_view> kBridged{
      ".111..",  // row 13 joins the two groups of colour 1
      "11211.", "11211.",
      "34213.",  // (4, 10): the scan meets the group of five first
      "43434.", "34343.", "43434.", "34343.", "43434.", "34343.", "43434.", "34343.", "43434.",
  };
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> rows;
    int32_t score;
    std::initializer_list<std::string_view> after;
  } cases[] = {
      {"nothing vanishes", {"111.2.", "2223.."}, 0, {"111.2.", "2223.."}},
      {"four cells: multiplier 1", {"1.....", "1.....", "11...."}, 40, {"......"}},
      {"ten cells: group bonus 7", {"1111..", "111111"}, 700, {"......"}},
      {"eleven cells: group bonus 10", {"11111.", "111111"}, 1100, {"......"}},
      {"two colours: colour bonus 3", {"1.2...", "1.2...", "1122.."}, 240, {"......"}},
      {"two groups of one colour", {"1....1", "1....1", "11..11"}, 80, {"......"}},
      {"second step: chain power 8",
       {"1.....", "2.....", "21....", "2211.."},
       40 + 320,
       {"......"}},
      {"ojama beside the group goes, ojama above it falls",
       {"x.....", "x.....", "1x....", "1.....", "11x3.."},
       40,
       {"x..3.."}},
      {"groups joined through row 13: only the first scanned counts",
       kBridged,
       2 * 5 * 10,
       {"..2...", "..2...", "342.3.", "43434.", "34343.", "43434.", "34343.", "43434.", "34343.",
        "43434.", "34343.", "43434."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitGrid grid = bitGridFromField(fieldFromRows(c.rows));
    // simulateChain resolves the grid in place, so the same grid is then compared with the
    // expected rows after every step and fall.
    EXPECT_EQ(simulateChain(grid), c.score);
    EXPECT_EQ(rowsOf(fieldFromBitGrid(grid)), rowsOf(c.after));
  }
}

TEST(SimulateChain, StopsAfterTwentySteps) {
  // Numbered from step 20, a chain of two steps only gets its first.
  BitGrid grid = bitGridFromField(fieldFromRows({"1.....", "2.....", "21....", "2211.."}));
  // The result left in `reach` is not checked here.
  Bits reach;
  // Only one step is scored, its four cells times 10 times the factor written as 32 * 17.
  EXPECT_EQ(simulateChain(grid, 20, reach), (32 * 17) * 4 * 10);
}

// Cells above the lowest empty cell of their column fall; the rest stay.
Bits fallenCells(const Field& before) {
  Bits fallen;
  for (int32_t column = 1; column <= kColumns; ++column) {
    int32_t landed = 0;
    for (int32_t row = 1; row <= kRows; ++row) {
      if (before[cellIndex(column, row)] == kEmpty) continue;
      ++landed;
      if (landed != row) fallen |= cellBit(column, row) | cellBit(column, landed);
    }
  }
  return fallen;
}

// ASSERT stops at the first scrambled view where the settled rows or the set of fallen cells
// differ from what the engine's gravity gives.
TEST(SettleColumns, AgreesWithTheEngineGravityAndNamesTheCellsThatFell) {
  for (const AIView& view : scrambledViews(17, 200)) {
    SCOPED_TRACE(rowsOf(view.ownField));
    Field expected = view.ownField;
    applyGravity(expected);
    BitGrid grid = bitGridFromField(view.ownField);
    const Bits fell = settleColumns(grid);
    ASSERT_EQ(rowsOf(fieldFromBitGrid(grid)), rowsOf(expected));
    ASSERT_TRUE(fell == fallenCells(view.ownField));
  }
}

}  // namespace
