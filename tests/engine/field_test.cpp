/*
 * Tests the field grid and the match state in GameCore. A Field stores columns 1 to 6 and rows 1
 * to 13 one column after another. getCell and setCell give -1 outside the grid, and getCell reads
 * row 14 as an always-empty row above it. dropIntoColumn lands a cell on top of a column's stack.
 * GameCore holds both players' fields, histories, actions, statuses and counters, plus the
 * NextTable and OjamaTable; resetMatch clears everything except the two tables.
 */
#include <gtest/gtest.h>

#include "engine/field.h"
#include "engine/game_core.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"

namespace {

struct CellCase {
  int32_t column;
  int32_t row;
  int32_t expected;
};

TEST(FieldPrimitives, GetCellReadsTheGridAndTheVirtualRow) {
  // Strings run from row 13 at the top down to row 1. A '.' is empty, a digit is a colour, and 'x'
  // is kOjama, which reads back as 9.
  const Field field = fieldFromRows({
      "3....x",  // row 13
      "..4...",  // row 12
      "......", "......", "......", "......", "......", "......", "......", "......", "......",
      "......",
      "1....2",  // row 1
  });
  // Row 14 reads 0 in columns 1 to 6 and -1 beside them; rows 0, 15 and -1 and columns 0 and 7
  // read -1.
  const CellCase cases[] = {
      {1, 1, 1},  {6, 1, 2},  {1, 13, 3},  {6, 13, 9},  {3, 12, 4},  {2, 1, 0},
      {3, 14, 0}, {1, 14, 0}, {6, 14, 0},  {0, 14, -1}, {7, 14, -1}, {7, 1, -1},
      {0, 1, -1}, {3, 0, -1}, {3, 15, -1}, {3, -1, -1},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.column << ", " << c.row << ")");
    EXPECT_EQ(getCell(field, c.column, c.row), c.expected);
  }
}

TEST(FieldPrimitives, CellsAreStoredColumnByColumn) {
  // The index is (column - 1) * 13 + (row - 1): (3, 12) gives 2 * 13 + 11 = 37, (2, 1) gives 13,
  // and (6, 13) gives 5 * 13 + 12 = 77.
  Field field{};
  ASSERT_EQ(setCell(field, 3, 12, 4), 0);
  EXPECT_EQ(field[37], 4);  // the death cell
  ASSERT_EQ(setCell(field, 2, 1, 1), 0);
  EXPECT_EQ(field[13], 1);
  ASSERT_EQ(setCell(field, 6, 13, 9), 0);
  EXPECT_EQ(field[77], 9);
}

TEST(FieldPrimitives, SetCellOutsideTheGridStoresNothing) {
  // Row 14 can be read but not written: setCell returns -1 and the field stays all zero.
  const CellCase outside[] = {{3, 14, -1}, {0, 5, -1}, {7, 5, -1}, {3, 0, -1}, {3, 15, -1}};
  for (const CellCase& c : outside) {
    SCOPED_TRACE(testing::Message() << "(" << c.column << ", " << c.row << ")");
    Field field{};
    EXPECT_EQ(setCell(field, c.column, c.row, 1), -1);
    EXPECT_EQ(field, Field{});
    EXPECT_EQ(getCell(field, 3, 14), 0);
  }
}

TEST(FieldPrimitives, DropIntoColumnLandsOnTopOrRefuses) {
  // Column 1 empty, column 2 holds 3, column 3 holds 12, column 4 is full.
  const Field start = fieldFromRows({
      "...x..",
      "..xx..",
      "..xx..",
      "..xx..",
      "..xx..",
      "..xx..",
      "..xx..",
      "..xx..",
      "..xx..",
      "..xx..",
      ".xxx..",
      ".xxx..",
      ".xxx..",
  });
  // The expected value is the landing row. Empty column 1 gives 1, column 2 with 3 cells gives 4,
  // and column 3 with 12 cells gives 13. The full column 4 and columns 0 and 7 give -1 and leave
  // the field unchanged.
  const CellCase cases[] = {{1, 0, 1}, {2, 0, 4}, {3, 0, 13}, {4, 0, -1}, {0, 0, -1}, {7, 0, -1}};
  for (const CellCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column);
    Field field = start;
    EXPECT_EQ(dropIntoColumn(field, c.column, 2), c.expected);
    Field expected = start;
    if (c.expected != -1) expected[cellIndex(c.column, c.expected)] = 2;
    EXPECT_EQ(rowsOf(field), rowsOf(expected));
  }
}

TEST(NextTableTest, DefaultConstructionDrawsColoursOneToFour) {
  const NextTable table;
  for (const Pair& pair : table.pairs) {
    EXPECT_TRUE(isColour(pair.axisColour));
    EXPECT_TRUE(isColour(pair.childColour));
  }
  // 256 random colours: two tables that agree everywhere mean no randomness.
  EXPECT_FALSE(table == NextTable());
}

TEST(GameCoreTest, ConstructionStartsAnEmptyMatch) {
  const GameCore core;
  EXPECT_EQ(core.turn, 0);
  // A fresh core starts with the ojama table 1 to 6, and each player starts Ready with every
  // counter at zero.
  EXPECT_EQ(core.ojamaTable, (OjamaTable{1, 2, 3, 4, 5, 6}));
  for (int32_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(core.fields[p], Field{});
    EXPECT_TRUE(core.histories[p].empty());
    EXPECT_EQ(core.actions[p], kUnsetAction);
    EXPECT_EQ(core.status[p], PlayerStatus::Ready);
    EXPECT_EQ(core.score[p], 0);
    EXPECT_EQ(core.scoreCarry[p], 0);
    EXPECT_EQ(core.chainCount[p], 0);
    EXPECT_EQ(core.pendingOjama[p], 0);
    EXPECT_EQ(core.incomingOjama[p], 0);
    EXPECT_EQ(core.ojamaCursor[p], 0);
  }
}

TEST(GameCoreTest, ResetMatchClearsEverythingButTheTables) {
  GameCore core;
  const NextTable table = tableOf({{1, 2}, {2, 3}, {4, 4}});
  const OjamaTable ojamaTable{6, 5, 4, 3, 2, 1};
  setNextTable(core, table);
  core.ojamaTable = ojamaTable;
  core.turn = 7;
  // Every field, history, action, status and counter is set away from its fresh value, so the
  // reset has to clear each one.
  for (int32_t p = 0; p < 2; ++p) {
    core.fields[p] = fieldFromRows({"1x2...", "3x4..."});
    core.histories[p] = repeated({1, 2, 3}, 7);
    core.actions[p] = {1, 4, 1};
    core.status[p] = PlayerStatus::Lost;
    core.score[p] = 100;
    core.scoreCarry[p] = 30;
    core.chainCount[p] = 2;
    core.pendingOjama[p] = 5;
    core.incomingOjama[p] = 6;
    core.ojamaCursor[p] = 11;
  }

  resetMatch(core);

  GameCore fresh;
  setNextTable(fresh, table);
  fresh.ojamaTable = ojamaTable;
  // The reset core must describe the same as a fresh core that holds the same two tables.
  EXPECT_EQ(describeCore(core), describeCore(fresh));
}

TEST(GameCoreTest, SetNextTableReplacesTheWholeTable) {
  GameCore core;
  const NextTable table = tableOf({{1, 2}}, {4, 1});
  setNextTable(core, table);
  EXPECT_TRUE(core.nextTable == table);
}

TEST(GameCoreTest, CopiesAreIndependentOfTheirSource) {
  GameCore source;
  source.histories[0] = {{1, 3, 0}};
  source.fields[1] = fieldFromRows({"12...."});
  const std::string before = describeCore(source);

  // The copy must own its histories and fields: changing its vectors and cells leaves the source's
  // description as it was.
  GameCore copy = source;
  EXPECT_EQ(describeCore(copy), before);
  copy.histories[0].push_back({0, 1, 1});
  copy.histories[1].push_back({1, 6, 3});
  copy.fields[1][0] = kOjama;
  copy.score[0] = 99;

  EXPECT_EQ(describeCore(source), before);
}

TEST(GameCoreTest, CopyHistoryTakesAPlayerNumber) {
  GameCore core;
  core.histories[0] = {{1, 1, 0}, {0, 2, 1}};
  core.histories[1] = {{1, 6, 3}, {1, 5, 2}};
  // Player numbers start at 1, so player 1 gets histories[0]; the result is a copy, and clearing
  // it leaves the core's two actions in place.
  EXPECT_EQ(copyHistory(core, 1), core.histories[0]);
  History second = copyHistory(core, 2);
  EXPECT_EQ(second, core.histories[1]);
  second.clear();
  EXPECT_EQ(core.histories[1].size(), 2u);
}

}  // namespace
