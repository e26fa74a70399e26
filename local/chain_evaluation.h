#pragma once

#include <array>
#include <cstdint>

#include "local/bit_grid.h"

// How good a grid without groups is for building one big chain: its chain
// potential first, then its shape (room left, the middle column kept low,
// an even surface, Zeru of one colour kept together).
int32_t evaluateBuild(const BitGrid& grid, const std::array<int32_t, kColumns>& heights);
