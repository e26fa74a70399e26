#include "ai/chain/chain_potential.h"

#include <algorithm>

#include "ai/bits/exact_chain.h"
#include "engine/groups.h"

TAMADROP_SEARCH_BEGIN

namespace {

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

// Calls visit(trial, group, column, cells) for every trigger of the grid:
// Zeru of one colour dropped on top of a column until their group has four
// cells, when that takes at most two; `trial` is the grid with them, ready
// to chain, and `group` the group that they complete.
template <typename Visit>
void forEachTrigger(const BitGrid& grid, const std::array<int32_t, kColumns>& heights,
                    Visit visit) {
  for (int32_t column = 1; column <= kColumns; ++column) {
    const int32_t row = heights[column - 1] + 1;
    if (row > kPlayRows) continue;
    uint32_t colours = coloursAround(grid, cellBit(column, row));
    while (colours != 0) {
      const int32_t k = __builtin_ctz(colours);
      colours &= colours - 1;
      BitGrid trial = grid;
      Bits& colour = trial.colours[k];
      colour |= cellBit(column, row);
      Bits group = connectedWithin(cellBit(column, row), colour & kGroupRows);
      const int32_t cells = std::max(1, kVanishSize - countCells(group) + 1);
      if (cells > kMostTriggerCells || row + cells - 1 > kPlayRows) continue;
      if (cells > 1) {
        for (int32_t extra = 1; extra < cells; ++extra) colour |= cellBit(column, row + extra);
        group = connectedWithin(cellBit(column, row), colour & kGroupRows);
      }
      visit(trial, group, column, cells);
    }
  }
}

}  // namespace

ChainPotential chainPotential(const BitGrid& grid, const std::array<int32_t, kColumns>& heights) {
  ChainPotential best;
  std::array<int32_t, kColumns> columnBest{};
  forEachTrigger(grid, heights, [&](BitGrid& trial, Bits group, int32_t column, int32_t cells) {
    const ChainOutcome chain = resolveChainFrom(trial, group);
    const int32_t links = chain.links;
    columnBest[column - 1] = std::max(columnBest[column - 1], links);
    if (links > best.links || (links == best.links && links > 0 && cells < best.triggerCells)) {
      best.links = links;
      best.triggerCells = cells;
      best.leftOver = countCells(occupiedCells(trial));
      best.points = chain.points;
    }
  });
  bool bestColumnSeen = false;
  for (const int32_t links : columnBest) {
    if (links == best.links && !bestColumnSeen) {
      bestColumnSeen = true;
    } else {
      best.otherLinks = std::max(best.otherLinks, links);
    }
  }
  return best;
}

int32_t triggeredPoints(const BitGrid& grid, const std::array<int32_t, kColumns>& heights) {
  int32_t best = 0;
  forEachTrigger(grid, heights, [&](BitGrid& trial, Bits, int32_t, int32_t) {
    best = std::max(best, resolveChain(trial, 1).points);
  });
  return best;
}

TAMADROP_SEARCH_END
