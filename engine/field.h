#pragma once

#include <array>
#include <cstdint>

// One player's grid: 6 columns by 13 rows, stored column by column.
// Columns 1..6 from the left, rows 1..13 from the bottom; row 14 is a
// virtual row above the grid that always reads as empty.
constexpr int32_t kColumns = 6;
constexpr int32_t kRows = 13;
constexpr int32_t kPlayRows = 12;  // groups only form in rows 1..12
constexpr int32_t kCells = kColumns * kRows;
constexpr int32_t kVirtualRow = kRows + 1;

constexpr int32_t kEmpty = 0;
constexpr int32_t kColourCount = 4;  // codes 1..4 are the four colours
constexpr int32_t kOjama = 9;

constexpr int32_t kDeathColumn = 3;
constexpr int32_t kDeathRow = 12;

using Field = std::array<int32_t, kCells>;

constexpr int32_t cellIndex(int32_t column, int32_t row) {
  return (column - 1) * kRows + (row - 1);
}
constexpr bool isColour(int32_t code) {
  return code >= 1 && code <= kColourCount;
}

// 0 for row 14 of a real column, the code inside the grid, -1 anywhere else.
int32_t getCell(const Field& field, int32_t column, int32_t row);
// Stores inside the grid and returns 0; returns -1 (storing nothing) elsewhere.
int32_t setCell(Field& field, int32_t column, int32_t row, int32_t code);
// Lands the code on top of the column; the row it landed in, or -1 when the
// column is outside the grid or full.
int32_t dropIntoColumn(Field& field, int32_t column, int32_t code);
