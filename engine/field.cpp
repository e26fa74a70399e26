/*
 * Bounds-checked access to a Field, returning -1 outside the grid instead of touching memory; row
 * 14 of a real column reads as empty.
 */
#include "engine/field.h"

namespace {

bool insideGrid(int32_t column, int32_t row) {
  return column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
}

}  // namespace

int32_t getCell(const Field& field, int32_t column, int32_t row) {
  if (column >= 1 && column <= kColumns && row == kVirtualRow) return kEmpty;
  if (!insideGrid(column, row)) return -1;
  return field[cellIndex(column, row)];
}

int32_t setCell(Field& field, int32_t column, int32_t row, int32_t code) {
  if (!insideGrid(column, row)) return -1;
  field[cellIndex(column, row)] = code;
  return 0;
}

int32_t dropIntoColumn(Field& field, int32_t column, int32_t code) {
  if (column < 1 || column > kColumns) return -1;
  // Scanning up from row 1 finds the lowest empty cell, so a column with all 13 rows filled gives
  // -1.
  for (int32_t row = 1; row <= kRows; ++row) {
    int32_t& cell = field[cellIndex(column, row)];
    if (cell == kEmpty) {
      cell = code;
      return row;
    }
  }
  return -1;
}
