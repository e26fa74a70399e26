/*
 * Tests the scoring pieces. The chainPower, groupBonus and colourBonus tables are checked first.
 * resolveChainStep erases every group on one field, advances the chain count, and scores 10 per
 * erased coloured cell times the sum of chain power, group bonuses and colour bonus, taking a sum
 * of 0 as 1. Points add to score and carry, and each whole 70 of carry becomes an ojama. Ojama
 * cancel the player's own pending, then incoming ones, before the rest reach the opponent's
 * incoming count. dropOjama lands up to 30 pending ojama per call, in columns read from the ojama
 * table by a per-player cursor.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "engine/game_core.h"
#include "engine/scoring.h"
#include "tests/support/field_rows.h"

namespace {

TEST(ScoringTables, ChainPowerByLink) {
  // Link 1 has power 0. Links 2 to 4 double from 8 to 32, and from there each link adds 32,
  // reaching 512 at link 19.
  const int32_t expected[] = {0,   8,   16,  32,  64,  96,  128, 160, 192, 224,
                              256, 288, 320, 352, 384, 416, 448, 480, 512};
  for (int32_t link = 1; link <= 19; ++link) {
    SCOPED_TRACE(link);
    EXPECT_EQ(chainPower(link), expected[link - 1]);
  }
}

TEST(ScoringTables, GroupBonusBySize) {
  // For sizes 4 to 12: size 4 gives 0, sizes 5 to 10 rise from 2 to 7, and 11 or more give 6, up
  // to a field of all 72 cells.
  const int32_t expected[] = {0, 2, 3, 4, 5, 6, 7, 6, 6};
  for (int32_t cells = 4; cells <= 12; ++cells) {
    SCOPED_TRACE(cells);
    EXPECT_EQ(groupBonus(cells), expected[cells - 4]);
  }
  EXPECT_EQ(groupBonus(72), 6);
}

TEST(ScoringTables, ColourBonusByNumberOfColours) {
  EXPECT_EQ(colourBonus(1), 0);
  EXPECT_EQ(colourBonus(2), 3);
  EXPECT_EQ(colourBonus(3), 6);
  EXPECT_EQ(colourBonus(4), 12);
}

// Scores of one vanish step for player index 1, starting from nothing: the
// points land in score and carry, and whole ojama go to player index 0.
TEST(ResolveChainStep, PointsOfOneVanishStep) {
  // Worked example, "group bonuses are summed": 11 cells give 110; link 2 has power 8; groups of 5
  // and 6 add 2 and 3; two colours add 3. That is 110 x 16 = 1760, which makes 25 ojama and leaves
  // carry 10.
  struct Case {
    const char* name;
    int32_t chainCountBefore;
    std::initializer_list<std::string_view> rows;
    int32_t points;
    std::initializer_list<std::string_view> rowsAfter;
  } cases[] = {
      {"one group of 4 in link 1 scores 40, multiplier 0 becoming 1",
       0,
       {"2.....", "1111.."},
       40,
       {"2.....", "......"}},
      {"link 4 has power 32", 3, {"1111.."}, 40 * 32, {"......"}},
      {"two groups of one colour: no colour bonus",
       1,
       {"141...", "131...", "141...", "131..."},
       80 * 8,
       {".4....", ".3....", ".4....", ".3...."}},
      {"two colours add 3", 0, {"2222..", "1111.."}, 80 * 3, {"......"}},
      {"three colours add 6", 0, {"3333..", "2222..", "1111.."}, 120 * 6, {"......"}},
      {"four colours add 12", 0, {"4444..", "3333..", "2222..", "1111.."}, 160 * 12, {"......"}},
      {"group bonuses are summed", 1, {"22222.", "111111"}, 110 * (8 + 2 + 3 + 3), {"......"}},
      {"10 cells: bonus 7", 0, {"1111..", "111111"}, 100 * 7, {"......"}},
      {"11 cells: bonus 6", 0, {"11111.", "111111"}, 110 * 6, {"......"}},
      {"12 cells: bonus 6", 0, {"111111", "111111"}, 120 * 6, {"......"}},
      {"ojama beside the group vanishes but scores nothing",
       0,
       {"xx...x", "1111x."},
       40,
       {".....x", "......"}},
      {"ojama between two groups vanishes once",
       0,
       {".x....", "1x2...", "1x2...", "1x2...", "1x2..."},
       80 * 3,
       {".x....", "......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    core.fields[1] = fieldFromRows(c.rows);
    core.chainCount[1] = c.chainCountBefore;
    resolveChainStep(core, 1);
    EXPECT_EQ(core.chainCount[1], c.chainCountBefore + 1);
    EXPECT_EQ(core.score[1], c.points);
    // Carry starts at 0, so it ends as points mod 70. The quotient goes to the opponent's incoming
    // count, never its pending count, and ojama erased beside a group add no points.
    EXPECT_EQ(core.scoreCarry[1], c.points % 70);
    EXPECT_EQ(core.incomingOjama[0], c.points / 70);
    EXPECT_EQ(core.pendingOjama[0], 0);
    EXPECT_EQ(core.score[0], 0);
    EXPECT_EQ(rowsOf(core.fields[1]), rowsOf(c.rowsAfter));
  }
}

// A group of 4 in link 1 scores 40; the carry before it decides how many
// ojama the step makes, which cancel the player's own first.
TEST(ResolveChainStep, OjamaMadeCancelPendingThenIncomingThenGoToTheOpponent) {
  struct Case {
    const char* name;
    int32_t made;
    int32_t pending, incoming, opponentIncoming;
    int32_t pendingAfter, incomingAfter, opponentIncomingAfter;
  } cases[] = {
      {"fewer than pending", 2, 5, 4, 0, 3, 4, 0},
      {"exactly pending", 5, 5, 4, 0, 0, 4, 0},
      {"rest fewer than incoming", 7, 5, 4, 0, 0, 2, 0},
      {"rest exactly incoming", 9, 5, 4, 0, 0, 0, 0},
      {"rest beyond incoming is sent", 12, 5, 4, 1, 0, 0, 4},
      {"nothing to cancel", 3, 0, 0, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    core.fields[0] = fieldFromRows({"1111.."});
    // A carry of 70 x made - 15 plus the 40 points gives 70 x made + 25, so the step makes exactly
    // made ojama and leaves 25 in carry. Example: with made 12, 5 cancel pending and 4 cancel
    // incoming, so 3 are added to the opponent's 1, giving 4.
    core.scoreCarry[0] = 70 * c.made - 15;
    core.pendingOjama[0] = c.pending;
    core.incomingOjama[0] = c.incoming;
    core.incomingOjama[1] = c.opponentIncoming;
    core.pendingOjama[1] = 6;
    resolveChainStep(core, 0);
    EXPECT_EQ(core.scoreCarry[0], 25);
    EXPECT_EQ(core.score[0], 40);
    EXPECT_EQ(core.pendingOjama[0], c.pendingAfter);
    EXPECT_EQ(core.incomingOjama[0], c.incomingAfter);
    EXPECT_EQ(core.incomingOjama[1], c.opponentIncomingAfter);
    // Ojama sent to the opponent only add to its incoming count; its pending 6 is never touched.
    EXPECT_EQ(core.pendingOjama[1], 6);
  }
}

// Each test starts from a default core. There the cursor's first six steps give columns 1 to 6 in
// order, as the 3 + 3 drop shows.
class DropOjamaTest : public ::testing::Test {
 protected:
  // Drops for player index 1; player index 0 must stay untouched.
  void drop() {
    dropOjama(core, 1);
    EXPECT_EQ(core.fields[0], Field{});
    EXPECT_EQ(core.ojamaCursor[0], 0);
  }

  GameCore core;
};

TEST_F(DropOjamaTest, NothingPendingNothingFalls) {
  core.fields[1] = fieldFromRows({"1....."});
  drop();
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"1....."}));
  EXPECT_EQ(core.ojamaCursor[1], 0);
}

// With 45 pending, the first drop lands 30, which is five full rows, and leaves 15. The second
// lands those 15, and the cursor reaches 45, filling columns 1 to 3 of row 8.
TEST_F(DropOjamaTest, AtMostThirtyFallPerDrop) {
  core.pendingOjama[1] = 45;
  drop();
  EXPECT_EQ(core.pendingOjama[1], 15);
  EXPECT_EQ(core.ojamaCursor[1], 30);
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx"}));
  drop();
  EXPECT_EQ(core.pendingOjama[1], 0);
  EXPECT_EQ(core.ojamaCursor[1], 45);
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"xxx...", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx",
                                            "xxxxxx", "xxxxxx", "xxxxxx"}));
}

TEST_F(DropOjamaTest, TheCursorContinuesWhereTheLastDropStopped) {
  core.pendingOjama[1] = 3;
  drop();
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"xxx..."}));
  core.pendingOjama[1] = 3;
  drop();
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"xxxxxx"}));
  EXPECT_EQ(core.ojamaCursor[1], 6);
}

TEST_F(DropOjamaTest, ColumnsComeFromTheOjamaTableByCursor) {
  core.ojamaTable = {6, 6, 6, 1, 1, 2};
  core.ojamaCursor[1] = 2;
  core.pendingOjama[1] = 6;
  drop();
  // Cursor 2..7 reads entries 2, 3, 4, 5, 0, 1.
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({".....x", "x....x", "xx...x"}));
  // The stored cursor keeps counting past the table size and ends at 2 + 6 = 8. It is only reduced
  // when an entry is read.
  EXPECT_EQ(core.ojamaCursor[1], 8);
}

TEST_F(DropOjamaTest, OjamaThatCannotLandIsLostButCounts) {
  core.ojamaTable = {1, 7, 2, 0, 3, 4};
  // Column 1 is full.
  core.fields[1] =
      fieldFromRows({"x.....", "x.....", "x.....", "x.....", "x.....", "x.....", "x.....", "x.....",
                     "x.....", "x.....", "x.....", "x.....", "x....."});
  const Field full = core.fields[1];
  core.pendingOjama[1] = 6;
  // Entry 1 points at a full column and entries 7 and 0 lie outside the grid, so those three land
  // nothing. All six still leave pending and advance the cursor.
  drop();
  Field expected = full;
  expected[cellIndex(2, 1)] = expected[cellIndex(3, 1)] = expected[cellIndex(4, 1)] = kOjama;
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf(expected));
  EXPECT_EQ(core.pendingOjama[1], 0);
  EXPECT_EQ(core.ojamaCursor[1], 6);
}

}  // namespace
