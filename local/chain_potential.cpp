#include "local/chain_potential.h"

#include <algorithm>

#include "local/exact_chain.h"

namespace {

constexpr int32_t kVanishSize = 4;
constexpr int32_t kMostTriggerCells = 2;

// The colours (bit k − 1 for colour k) of the cells beside and below the
// place on top of the column.
uint32_t coloursAround(const BitGrid& grid, Bits place) {
  const Bits around = sideNeighbours(place) & kGroupRows;
  uint32_t colours = 0;
  for (int32_t k = 0; k < kColourCount; ++k) {
    if (grid.colours[k] & around) colours |= 1u << k;
  }
  return colours;
}

// The chain set off by Zeru of colour index k dropped on the column until
// their group has four cells, or 0 when that takes more than two.
int32_t triggeredLinks(const BitGrid& grid, int32_t column, int32_t row, int32_t k, int32_t& cells,
                       int32_t& leftOver) {
  BitGrid trial = grid;
  Bits& colour = trial.colours[k];
  colour |= cellBit(column, row);
  const int32_t size = countCells(connectedWithin(cellBit(column, row), colour & kGroupRows));
  cells = std::max(1, kVanishSize - size + 1);
  if (row + cells - 1 > kPlayRows || cells > kMostTriggerCells) return 0;
  for (int32_t extra = 1; extra < cells; ++extra) colour |= cellBit(column, row + extra);
  const int32_t links = chainLinks(trial);
  leftOver = countCells(occupiedCells(trial));
  return links;
}

}  // namespace

ChainPotential chainPotential(const BitGrid& grid, const std::array<int32_t, kColumns>& heights) {
  ChainPotential best;
  std::array<int32_t, kColumns> columnBest{};
  for (int32_t column = 1; column <= kColumns; ++column) {
    const int32_t row = heights[column - 1] + 1;
    if (row > kPlayRows) continue;
    uint32_t colours = coloursAround(grid, cellBit(column, row));
    while (colours != 0) {
      const int32_t k = __builtin_ctz(colours);
      colours &= colours - 1;
      int32_t cells = 0;
      int32_t leftOver = 0;
      const int32_t links = triggeredLinks(grid, column, row, k, cells, leftOver);
      if (links > columnBest[column - 1]) columnBest[column - 1] = links;
      if (links > best.links || (links == best.links && links > 0 && cells < best.triggerCells)) {
        best.links = links;
        best.triggerCells = cells;
        best.leftOver = leftOver;
      }
    }
  }
  int32_t bestColumn = -1;
  for (int32_t c = 0; c < kColumns; ++c) {
    if (columnBest[c] == best.links && bestColumn < 0) {
      bestColumn = c;
    } else if (columnBest[c] > best.otherLinks) {
      best.otherLinks = columnBest[c];
    }
  }
  return best;
}
