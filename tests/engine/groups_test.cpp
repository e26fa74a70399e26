/*
 * Exercises the field-level group helpers. countGroup counts side-connected cells of one colour
 * and records each visit in a VisitMarks array. eraseGroup empties a group together with the ojama
 * touching it. fieldHasGroup and hasGroup detect four or more connected cells. applyGravity closes
 * gaps, and isAllClear reports an empty field. Rows are written top first with the last string as
 * row 1. Row 13 is never counted or erased, but its cells still fall under gravity.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "engine/game_core.h"
#include "engine/groups.h"
#include "tests/support/field_rows.h"

namespace {

TEST(CountGroup, CountsSideConnectedCellsOfOneColour) {
  const Field field = fieldFromRows({
      "1.....",  // row 3
      "1..21.",  // row 2: (5, 2) touches the group only diagonally
      "1111..",  // row 1
  });
  // Each case gives a start cell, a colour and the expected count. The group holds (1, 1) to (4,
  // 1), (1, 2) and (1, 3): six cells from either end. A start on an empty cell, on another colour,
  // in column 0 or 7, in row 0 or in row 13 gives 0.
  struct Case {
    int32_t column, row, colour, expected;
  } cases[] = {
      {4, 1, 1, 6}, {1, 3, 1, 6}, {5, 2, 1, 1}, {4, 2, 1, 0}, {4, 2, 2, 1},
      {6, 1, 1, 0}, {0, 1, 1, 0}, {7, 1, 1, 0}, {1, 0, 1, 0}, {1, 13, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.column << ", " << c.row << ") colour " << c.colour);
    // Marks are fresh per case because countGroup skips marked cells, so a reused array would turn
    // later counts into 0.
    VisitMarks marks{};
    EXPECT_EQ(countGroup(field, c.column, c.row, c.colour, marks), c.expected);
  }
}

TEST(CountGroup, MarksExactlyTheCellsItCountsAndSkipsMarkedOnes) {
  const Field field = fieldFromRows({
      "..1...",  // row 13: never part of a group
      ".111..",  // row 12
      ".2....",
      "......",
      "......",
      "......",
      "......",
      "......",
      "......",
      "......",
      "......",
      "......",
      "......",
  });
  VisitMarks marks{};
  EXPECT_EQ(countGroup(field, 3, 12, 1, marks), 3);
  VisitMarks expected{};
  // Only the three row-12 cells are marked. The colour-1 cell above in row 13 and the colour-2
  // cell below are neither counted nor marked.
  expected[cellIndex(2, 12)] = expected[cellIndex(3, 12)] = expected[cellIndex(4, 12)] = true;
  EXPECT_EQ(marks, expected);
  // Starting on a cell that is already marked yields 0, even though it belongs to a group of 3.
  EXPECT_EQ(countGroup(field, 2, 12, 1, marks), 0);
}

TEST(EraseGroup, EmptiesTheGroupAndTheOjamaBesideIt) {
  Field field = fieldFromRows({
      "xx....",  // (2, 4) touches only ojama: stays
      "1x....",
      "1.x1..",  // (3, 2) does not touch the group: stays
      "11x1..",  // column 4 lies beyond ojama: the erasure does not spread through it
  });
  // The group is (1, 1), (2, 1), (1, 2) and (1, 3). The ojama at (1, 4), (2, 3) and (3, 1) touch
  // it and are erased, but the return value counts only the 4 group cells. No gravity is applied,
  // so the gaps stay.
  EXPECT_EQ(eraseGroup(field, 1, 1, 1), 4);
  EXPECT_EQ(rowsOf(field), rowsOf({
                               ".x....",
                               "......",
                               "..x1..",
                               "...1..",
                           }));
}

TEST(EraseGroup, LeavesRowThirteenAlone) {
  const std::initializer_list<std::string_view> rows = {
      "x1....",  // row 13
      "1111..",  // row 12
      "......", "......", "......", "......", "......", "......",
      "......", "......", "......", "......", "......",
  };
  Field field = fieldFromRows(rows);
  // The colour-1 cell in row 13 touches the group at (1, 12), but neither it nor the ojama beside
  // it is erased or counted.
  EXPECT_EQ(eraseGroup(field, 3, 12, 1), 4);
  EXPECT_EQ(rowsOf(field),
            rowsOf({"x1....", "......", "......", "......", "......", "......", "......", "......",
                    "......", "......", "......", "......", "......"}));
  // Gravity, not erasure, is what brings the row-13 cells down to row 1.
  applyGravity(field);
  EXPECT_EQ(rowsOf(field), rowsOf({"x1...."}));
}

TEST(EraseGroup, ReturnsZeroWhereNoGroupCellIs) {
  const Field start = fieldFromRows({"x2....", "1111.."});
  struct Case {
    int32_t column, row, colour;
  } cases[] = {{2, 2, 1}, {6, 1, 1}, {0, 1, 1}, {1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.column << ", " << c.row << ")");
    Field field = start;
    // Each start is on a cell of another colour, on an empty cell, or outside the grid. The field
    // copy must come back unchanged.
    EXPECT_EQ(eraseGroup(field, c.column, c.row, c.colour), 0);
    EXPECT_EQ(rowsOf(field), rowsOf(start));
  }
}

// Row 13 does not count toward a group, so the same four cells form a group one row lower but not
// when one of them sits in row 13. Ojama neither join a group nor bridge two runs of one colour.
// In the last case a vertical three of colour 2 comes before a bent group of five colour-4 cells,
// and the field still counts as having a group.
TEST(HasGroup, NeedsFourSideConnectedCellsOfOneColourInRowsOneToTwelve) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> rows;
    bool expected;
  } cases[] = {
      {"empty", {"......"}, false},
      {"three in row 12 and the fourth above in row 13",
       {"..1...", ".111..", "......", "......", "......", "......", "......", "......", "......",
        "......", "......", "......", "......"},
       false},
      {"vertical four in rows 10 to 13",
       {".....2", ".....2", ".....2", ".....2", "......", "......", "......", "......", "......",
        "......", "......", "......", "......"},
       false},
      {"vertical four in rows 9 to 12",
       {"......", ".....2", ".....2", ".....2", ".....2", "......", "......", "......", "......",
        "......", "......", "......", "......"},
       true},
      {"square", {"33....", "33...."}, true},
      {"diagonal", {"...1..", "..1...", ".1....", "1....."}, false},
      {"ojama in between", {"11x11."}, false},
      {"four ojama", {"xxxx.."}, false},
      {"four of two colours", {"1212..", "2121.."}, false},
      {"bent line after other cells", {"2.....", "23...4", "2x4444"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fieldHasGroup(fieldFromRows(c.rows)), c.expected);
    GameCore core;
    core.fields[1] = fieldFromRows(c.rows);
    // hasGroup reads fields[player] of a core. Player index 0 keeps an empty field, so it must
    // report false in every case.
    EXPECT_EQ(hasGroup(core, 1), c.expected);
    EXPECT_FALSE(hasGroup(core, 0));
  }
}

TEST(ApplyGravity, ClosesEveryGapKeepingTheOrder) {
  Field field = fieldFromRows({
      "1....x",  // row 13
      "......", "......", "......",
      "...3..",  // row 9
      "......", "......", "......",
      "...2..",  // row 5
      "......",
      ".2....",  // row 3
      "...1..",  // row 2
      "3.4...",  // row 1
  });
  // Each column keeps its bottom-to-top order. Column 4's 1, 2 and 3 from rows 2, 5 and 9 end in
  // rows 1 to 3. Cells from row 13, such as the 1 in column 1 and the ojama in column 6, fall like
  // any other.
  applyGravity(field);
  EXPECT_EQ(rowsOf(field), rowsOf({
                               "...3..",
                               "1..2..",
                               "3241.x",
                           }));
}

// Any cell spoils a clear field: ojama or Zeru, and even cells in row 13 that groups ignore.
// Player index 1's single cell must not affect the answer for index 0.
TEST(IsAllClear, OnlyAnEmptyFieldIsClear) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> rows;
    bool expected;
  } cases[] = {
      {"empty", {"......"}, true},
      {"ojama alone in row 13",
       {"xxxxxx", "......", "......", "......", "......", "......", "......", "......", "......",
        "......", "......", "......", "......"},
       false},
      {"one Zeru in the top corner",
       {".....4", "......", "......", "......", "......", "......", "......", "......", "......",
        "......", "......", "......", "......"},
       false},
      {"one ojama in row 1", {"x....."}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    core.fields[0] = fieldFromRows(c.rows);
    core.fields[1] = fieldFromRows({"1....."});
    EXPECT_EQ(isAllClear(core, 0), c.expected);
    EXPECT_FALSE(isAllClear(core, 1));
  }
}

}  // namespace
