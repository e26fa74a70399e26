#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"
#include "engine/game_core.h"
#include "engine/steering.h"

TAMADROP_SEARCH_BEGIN

// Where a pair can go: the axis column and the rotation, as in an Action.
struct Placement {
  int8_t column;
  int8_t rotation;
};

// The 22 placements of a pair: both vertical ones in every column, then the
// horizontal ones with the child on the right and on the left.
constexpr int32_t kPlacementCount = 22;
constexpr std::array<Placement, kPlacementCount> kAllPlacements{{
    {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2},
    {6, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3},
}};

constexpr int32_t childColumn(Placement placement) {
  return placement.column + childOffset(placement.rotation).column;
}

// A placement that leads to the same cells as one before it in the list:
// for a pair of one colour, the flipped vertical and the left-hand
// horizontal ones.
constexpr bool repeatsEarlierPlacement(Placement placement, Pair pair) {
  return pair.axisColour == pair.childColour && (placement.rotation >= 2);
}

// Whether a player could steer the pair there from where it appears: every
// column from the middle one to the pair's columns still has rows 12 and 13
// free.
bool isReachable(const std::array<int32_t, kColumns>& heights, Placement placement);

// Drops the pair as the engine places it. False, leaving the grid as it
// was, when a Zeru would not land (its column is full).
bool dropPair(BitGrid& grid, std::array<int32_t, kColumns>& heights, Pair pair,
              Placement placement);

std::array<int32_t, kColumns> columnHeights(const BitGrid& grid);

TAMADROP_SEARCH_END
