#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"

TAMADROP_SEARCH_BEGIN

// What one more link of chain potential is worth.
constexpr int32_t kPotentialLinkValue = 2000;

// How good a grid without groups is for building one big chain: its chain
// potential first, then its shape (room left, the middle column kept low,
// an even surface, Zeru of one colour kept together).
struct BuildScore {
  int32_t value;
  int32_t links;   // of the chain potential
  int32_t points;  // that chain scores
};

BuildScore evaluateBuild(const BitGrid& grid, const std::array<int32_t, kColumns>& heights);

TAMADROP_SEARCH_END
