#pragma once

#include <array>
#include <cstdint>

#include "local/bit_grid.h"

// The search opponent's own scoring tables. They differ from the engine's in
// one value: a group of 11 or more cells earns 10 here.
constexpr int32_t searchChainPower(int32_t step) {
  constexpr std::array<int32_t, 4> kFirstSteps{0, 0, 8, 16};
  return step <= 3 ? kFirstSteps[step] : 32 * (step - 3);
}
constexpr int32_t searchColourBonus(int32_t colours) {
  constexpr std::array<int32_t, 5> kBonus{0, 0, 3, 6, 12};
  return kBonus[colours];
}
constexpr int32_t searchGroupBonus(int32_t cells) {
  constexpr std::array<int32_t, 11> kBonus{0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 7};
  return cells >= 11 ? 10 : kBonus[cells];
}
// Points of one chain step: ten per vanished cell times the step's bonus,
// which counts as 1 when it is 0.
constexpr int32_t searchStepPoints(int32_t bonus, int32_t vanishedCells) {
  return (bonus == 0 ? 1 : bonus) * vanishedCells * 10;
}

// The cells of each colour that lie in groups of 4 or more (rows 1..12).
std::array<Bits, kColourCount> vanishingGroups(const BitGrid& grid);

// Resolves the chain on the grid in place, numbering its first step
// `firstStep`, and returns its score. A group vanishes together with the
// same-coloured cells joined to it through row 13 and with the ojama beside
// any of them. `reach` gains every position that a vanishing or falling cell
// occupies on the way.
int32_t simulateChain(BitGrid& grid, int32_t firstStep, Bits& reach);
// The whole chain of any grid, from step 1.
int32_t simulateChain(BitGrid& grid);
