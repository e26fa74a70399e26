#pragma once

#include <array>
#include <cstdint>

#include "engine/field.h"
#include "engine/game_core.h"

using VisitMarks = std::array<bool, kCells>;

// Groups of this many cells or more vanish.
constexpr int32_t kVanishSize = 4;

// Size of the group of `colour` containing the cell (rows 1..12 only);
// marks every cell it counts.
int32_t countGroup(const Field& field, int32_t column, int32_t row, int32_t colour,
                   VisitMarks& marks);
// Empties the group and every ojama cell beside it; returns the coloured
// cells emptied.
int32_t eraseGroup(Field& field, int32_t column, int32_t row, int32_t colour);
bool fieldHasGroup(const Field& field);
bool hasGroup(const GameCore& core, int32_t playerIndex);
void applyGravity(Field& field);
bool isAllClear(const GameCore& core, int32_t playerIndex);

// Scans columns 1..6, rows 1..12 bottom up, and erases each group that
// vanishes as soon as the scan finds it, so every group is met once and later
// groups are still found. `onGroup(size, colour)` hears of each group; the
// result is the number of coloured cells erased.
template <typename OnGroup>
int32_t vanishGroups(Field& field, OnGroup onGroup) {
  int32_t erased = 0;
  VisitMarks marks;
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t row = 1; row <= kPlayRows; ++row) {
      const int32_t code = field[cellIndex(column, row)];
      if (!isColour(code)) continue;
      marks.fill(false);
      const int32_t size = countGroup(field, column, row, code, marks);
      if (size < kVanishSize) continue;
      onGroup(size, code);
      erased += eraseGroup(field, column, row, code);
    }
  }
  return erased;
}
