/*
 * Rebuilds a Field from a bit grid cell by cell: a set bit in colour plane k gives colour k + 1,
 * and an ojama bit overrides any colour at the same cell.
 */
#pragma once

#include "ai/bits/bit_grid.h"
#include "engine/field.h"

// The Field that holds the cells of a bit grid.
inline Field fieldFromBitGrid(const BitGrid& grid) {
  Field field{};
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t row = 1; row <= kRows; ++row) {
      const Bits cell = cellBit(column, row);
      for (int32_t k = 0; k < kColourCount; ++k) {
        if (grid.colours[k] & cell) field[cellIndex(column, row)] = k + 1;
      }
      if (grid.ojama & cell) field[cellIndex(column, row)] = kOjama;
    }
  }
  return field;
}
