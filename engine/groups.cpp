/*
 * Finds, erases and settles groups of same-coloured cells: countGroup and eraseGroup flood-fill
 * through the four neighbours inside rows 1..kPlayRows, fieldHasGroup asks whether any group
 * reaches kVanishSize, and applyGravity lets the remaining cells fall.
 */
#include "engine/groups.h"

namespace {

bool insidePlayArea(int32_t column, int32_t row) {
  return column >= 1 && column <= kColumns && row >= 1 && row <= kPlayRows;
}

}  // namespace

int32_t countGroup(const Field& field, int32_t column, int32_t row, int32_t colour,
                   VisitMarks& marks) {
  if (!insidePlayArea(column, row)) return 0;
  const int32_t index = cellIndex(column, row);
  // The marks keep the fill from returning to a cell, so each cell of a group counts once.
  if (marks[index] || field[index] != colour) return 0;
  marks[index] = true;
  return 1 + countGroup(field, column, row - 1, colour, marks) +
         countGroup(field, column, row + 1, colour, marks) +
         countGroup(field, column - 1, row, colour, marks) +
         countGroup(field, column + 1, row, colour, marks);
}

int32_t eraseGroup(Field& field, int32_t column, int32_t row, int32_t colour) {
  if (!insidePlayArea(column, row)) return 0;
  int32_t& cell = field[cellIndex(column, row)];
  // Ojama touching the group is emptied but neither counted nor spread from, so ojama two cells
  // away from the group stays.
  if (cell == kOjama) {
    cell = kEmpty;
    return 0;
  }
  if (cell != colour) return 0;
  // Emptying the cell before recursing doubles as the visit mark.
  cell = kEmpty;
  return 1 + eraseGroup(field, column, row - 1, colour) +
         eraseGroup(field, column, row + 1, colour) + eraseGroup(field, column - 1, row, colour) +
         eraseGroup(field, column + 1, row, colour);
}

bool fieldHasGroup(const Field& field) {
  VisitMarks marks;
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t row = 1; row <= kPlayRows; ++row) {
      const int32_t code = field[cellIndex(column, row)];
      if (!isColour(code)) continue;
      marks.fill(false);
      if (countGroup(field, column, row, code, marks) >= kVanishSize) return true;
    }
  }
  return false;
}

bool hasGroup(const GameCore& core, int32_t playerIndex) {
  return fieldHasGroup(core.fields[playerIndex]);
}

void applyGravity(Field& field) {
  for (int32_t column = 1; column <= kColumns; ++column) {
    int32_t* cells = &field[cellIndex(column, 1)];
    int32_t landed = 0;
    for (int32_t row = 0; row < kRows; ++row) {
      // Stable compaction from row 1 upward: a column reading A, empty, B becomes A, B, empty, and
      // the cells keep their order.
      if (cells[row] != kEmpty) cells[landed++] = cells[row];
    }
    for (int32_t row = landed; row < kRows; ++row) cells[row] = kEmpty;
  }
}

bool isAllClear(const GameCore& core, int32_t playerIndex) {
  // Every cell of the Field counts here, not only the play rows.
  for (int32_t code : core.fields[playerIndex]) {
    if (code != kEmpty) return false;
  }
  return true;
}
