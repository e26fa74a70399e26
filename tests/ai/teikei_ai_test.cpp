/*
 * Checks how TeikeiAI picks its move. On an empty own field it plays what chooseOpening picks from
 * the current and next pair; on each non-empty field tested it places in column 1 with rotation 0.
 * viewWith sets the own field and pairs next to a fixed enemy side, so only the own side varies
 * between cases. A field still counts as empty when its hidden top row, row kRows, holds cells.
 */
#include <gtest/gtest.h>

#include "ai/teikei_ai.h"
#include "tests/support/field_rows.h"

namespace {

// The third own pair and the whole enemy side are fixed, so the current pair, the next pair and
// the own field are the only inputs that change.
AIView viewWith(const Field& field, Pair current, Pair next) {
  AIView view;
  view.ownField = field;
  view.ownPairs = {current, next, Pair{4, 4}};
  view.enemyField = fieldFromRows({"1234.."});
  view.enemyPairs = {Pair{1, 1}, Pair{2, 2}, Pair{3, 3}};
  return view;
}

TEST(TeikeiAI, OpensFromTheTableOnAnEmptyField) {
  // Each entry is named by its row of the opening table; column and rotation give the expected
  // placement, always with flag 1.
  struct Case {
    const char* row;
    Pair current, next;
    int32_t column, rotation;
  } cases[] = {
      {"1: both pairs of one colour", {1, 1}, {2, 2}, 2, 1},
      {"2: one-colour pair, its colour next (axis)", {1, 1}, {1, 2}, 1, 1},
      {"2: one-colour pair, its colour next (child)", {3, 3}, {2, 3}, 1, 1},
      {"3: one-colour pair, other colours next", {1, 1}, {2, 3}, 1, 0},
      {"4: next of one colour, the current axis", {1, 2}, {1, 1}, 3, 0},
      {"5: next of one colour, the current child", {1, 2}, {2, 2}, 3, 2},
      {"6: next of one colour, neither", {1, 2}, {3, 3}, 2, 2},
      {"7: the same pair again", {1, 2}, {1, 2}, 2, 0},
      {"8: same axis", {1, 2}, {1, 3}, 1, 1},
      {"9: axis equals the next child", {1, 2}, {3, 1}, 1, 1},
      {"9: the pair turned round", {1, 2}, {2, 1}, 1, 1},
      {"10: nothing repeats", {1, 2}, {3, 4}, 2, 3},
      {"10: only the children agree", {1, 2}, {3, 2}, 2, 3},
  };
  TeikeiAI ai;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const Action expected{1, c.column, c.rotation};
    EXPECT_EQ(chooseOpening(c.current, c.next), expected);
    // think must agree with chooseOpening on an empty field, so the table alone decides the
    // opening.
    EXPECT_EQ(ai.think(viewWith(Field{}, c.current, c.next)), expected);
  }
}

TEST(TeikeiAI, TheHiddenRowDoesNotMakeAFieldNonEmpty) {
  Field field{};
  // Fills row kRows with ojama in every column; isFieldEmpty ignores that row, so the AI still
  // opens from the table, here two one-colour pairs giving column 2, rotation 1.
  for (int32_t column = 1; column <= kColumns; ++column) field[cellIndex(column, kRows)] = kOjama;
  EXPECT_TRUE(isFieldEmpty(field));
  TeikeiAI ai;
  EXPECT_EQ(ai.think(viewWith(field, {1, 1}, {2, 2})), (Action{1, 2, 1}));
}

TEST(TeikeiAI, StacksColumnOneOnAnyOtherField) {
  struct Case {
    const char* name;
    Field field;
  } cases[] = {
      {"one Zeru in row 1", fieldFromRows({".....1"})},
      {"one ojama in row 12",
       fieldFromRows({"..x...", "......", "......", "......", "......", "......", "......",
                      "......", "......", "......", "......", "......"})},
      {"column 1 nearly full",
       fieldFromRows({"1.....", "2.....", "3.....", "4.....", "1.....", "2.....", "3.....",
                      "4.....", "1.....", "2.....", "3....."})},
  };
  TeikeiAI ai;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(isFieldEmpty(c.field));
    EXPECT_EQ(ai.think(viewWith(c.field, {1, 1}, {2, 2})), (Action{1, 1, 0}));
  }
}

}  // namespace
