#include "local/bit_grid.h"

#include <bit>

#if defined(__BMI2__)
#include <immintrin.h>
#endif

namespace {

constexpr int32_t kLanesPerWord = 4;
constexpr uint64_t kLaneMask = 0xFFFFu;

// In every column, the rows from its lowest empty cell up: x | −x keeps the
// lowest set bit of each lane and everything above it.
Bits fromLowestHoleUp(Bits occupied) {
  const Bits holes = ~occupied & kAllRows;
  return (holes | Bits(-holes.lanes())) & kAllRows;
}

uint64_t gatherBits(uint64_t value, uint64_t mask) {
#if defined(__BMI2__)
  return _pext_u64(value, mask);
#else
  uint64_t result = 0;
  for (uint64_t out = 1; mask != 0; mask &= mask - 1, out <<= 1) {
    if (value & mask & (~mask + 1)) result |= out;
  }
  return result;
#endif
}

uint64_t scatterBits(uint64_t value, uint64_t mask) {
#if defined(__BMI2__)
  return _pdep_u64(value, mask);
#else
  uint64_t result = 0;
  for (uint64_t in = 1; mask != 0; mask &= mask - 1, in <<= 1) {
    if (value & in) result |= mask & (~mask + 1);
  }
  return result;
#endif
}

// Rows 1..n of every lane, n being the number of filled cells in that lane.
uint64_t settledLayout(uint64_t occupied) {
  uint64_t layout = 0;
  for (int32_t lane = 0; lane < kLanesPerWord; ++lane) {
    const int32_t shift = kLaneWidth * lane;
    const int32_t filled = std::popcount((occupied >> shift) & kLaneMask);
    layout |= ((uint64_t{2} << filled) - 2) << shift;
  }
  return layout;
}

}  // namespace

BitGrid bitGridFromField(const Field& field) {
  BitGrid grid;
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t row = 1; row <= kRows; ++row) {
      const int32_t code = field[cellIndex(column, row)];
      if (isColour(code)) grid.colours[code - 1] |= cellBit(column, row);
      if (code == kOjama) grid.ojama |= cellBit(column, row);
    }
  }
  return grid;
}

// The cells of each kind are gathered from the filled places of their word
// and scattered into the settled layout; both keep the column-major order.
// A word in which nothing falls stays as it is.
Bits settleColumns(BitGrid& grid) {
  const Bits occupied = occupiedCells(grid);
  const Bits falling = fromLowestHoleUp(occupied);
  const Bits moving = occupied & falling;
  const uint64_t lowOccupied = occupied.lowWord();
  const uint64_t highOccupied = occupied.highWord();
  const bool lowMoves = moving.lowWord() != 0;
  const bool highMoves = moving.highWord() != 0;
  const uint64_t lowLayout = lowMoves ? settledLayout(lowOccupied) : lowOccupied;
  const uint64_t highLayout = highMoves ? settledLayout(highOccupied) : highOccupied;
  auto settle = [&](Bits& cells) {
    uint64_t low = cells.lowWord();
    uint64_t high = cells.highWord();
    if (lowMoves) low = scatterBits(gatherBits(low, lowOccupied), lowLayout);
    if (highMoves) high = scatterBits(gatherBits(high, highOccupied), highLayout);
    cells = Bits::fromWords(low, high);
  };
  for (Bits& colour : grid.colours) settle(colour);
  settle(grid.ojama);
  return (occupied | Bits::fromWords(lowLayout, highLayout)) & falling;
}
