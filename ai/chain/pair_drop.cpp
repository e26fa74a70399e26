/*
 * Simulates placing a pair on a bit grid for the search. columnHeights reads the heights from the
 * occupied cells, isReachable checks the columns the pair is steered through, and dropPair adds
 * the two Zeru. dropPair trusts the heights array it is given and updates it alongside the grid,
 * so the caller must keep the two in step.
 */
#include "ai/chain/pair_drop.h"

#include <algorithm>

TAMADROP_SEARCH_BEGIN

namespace {

constexpr int32_t kMiddleColumn = 3;
constexpr int32_t kSteeringRow = kPlayRows;  // the pair is steered with its axis in row 12

void addCell(BitGrid& grid, int32_t colour, int32_t column, int32_t row) {
  grid.colours[colour - 1] |= cellBit(column, row);
}

}  // namespace

std::array<int32_t, kColumns> columnHeights(const BitGrid& grid) {
  const Bits occupied = occupiedCells(grid);
  std::array<int32_t, kColumns> heights;
  for (int32_t column = 1; column <= kColumns; ++column) {
    heights[column - 1] = columnHeight(occupied, column);
  }
  return heights;
}

bool isReachable(const std::array<int32_t, kColumns>& heights, Placement placement) {
  const int32_t child = childColumn(placement);
  // The span runs from the middle column to both of the pair's columns; for example, axis 5 with
  // child 6 checks columns 3 to 6.
  const int32_t from = std::min({kMiddleColumn, static_cast<int32_t>(placement.column), child});
  const int32_t to = std::max({kMiddleColumn, static_cast<int32_t>(placement.column), child});
  for (int32_t column = from; column <= to; ++column) {
    if (heights[column - 1] >= kSteeringRow) return false;
  }
  return true;
}

bool dropPair(BitGrid& grid, std::array<int32_t, kColumns>& heights, Pair pair,
              Placement placement) {
  const int32_t axis = placement.column;
  const int32_t child = childColumn(placement);
  // Rejects a horizontal placement whose child would fall outside the grid.
  if (axis < 1 || axis > kColumns || child < 1 || child > kColumns) return false;
  int32_t& axisHeight = heights[axis - 1];
  int32_t& childHeight = heights[child - 1];
  // A vertical pair lands in one column, so that column needs two free rows.
  if (axis == child) {
    if (axisHeight > kRows - 2) return false;
    // Rotation 2 puts the child below the axis; otherwise the axis lands first.
    const bool childBelow = placement.rotation == 2;
    addCell(grid, childBelow ? pair.childColour : pair.axisColour, axis, axisHeight + 1);
    addCell(grid, childBelow ? pair.axisColour : pair.childColour, axis, axisHeight + 2);
    axisHeight += 2;
    return true;
  }
  // Both columns are checked before either cell is written, so a failure leaves the grid and
  // heights untouched.
  if (axisHeight >= kRows || childHeight >= kRows) return false;
  addCell(grid, pair.axisColour, axis, ++axisHeight);
  addCell(grid, pair.childColour, child, ++childHeight);
  return true;
}

TAMADROP_SEARCH_END
