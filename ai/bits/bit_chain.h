#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"
#include "engine/scoring.h"

TAMADROP_SEARCH_BEGIN

// The search opponent scores chains as the engine does, but for one value
// of its own: a group of 11 or more cells earns 10 here.
constexpr int32_t searchGroupBonus(int32_t cells) {
  constexpr std::array<int32_t, 11> kBonus{0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 7};
  return cells >= 11 ? 10 : kBonus[cells];
}

// Resolves the chain on the grid in place, numbering its first step
// `firstStep`, and returns its score. A group vanishes together with the
// same-coloured cells joined to it through row 13 and with the ojama beside
// any of them. `reach` gains every position that a vanishing or falling cell
// occupies on the way.
int32_t simulateChain(BitGrid& grid, int32_t firstStep, Bits& reach);
// The whole chain of any grid, from step 1.
int32_t simulateChain(BitGrid& grid);

TAMADROP_SEARCH_END
