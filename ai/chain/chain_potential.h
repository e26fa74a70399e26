#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"

TAMADROP_SEARCH_BEGIN

// How far a grid is from a big chain: the chains that one or two more Zeru
// of one colour, dropped on top of a column, would set off.
struct ChainPotential {
  int32_t links = 0;         // the longest such chain
  int32_t triggerCells = 0;  // Zeru that it needs: 1 or 2, 0 when there is none
  int32_t otherLinks = 0;    // the longest chain set off in another column
  int32_t leftOver = 0;      // Zeru that the longest chain leaves behind
  int32_t points = 0;        // that the longest chain scores
};

ChainPotential chainPotential(const BitGrid& grid, const std::array<int32_t, kColumns>& heights);

// The most points that one of those chains scores.
int32_t triggeredPoints(const BitGrid& grid, const std::array<int32_t, kColumns>& heights);

TAMADROP_SEARCH_END
