#include "local/field_simulation.h"

#include <array>

#include "local/bit_grid.h"
#include "local/search_chain.h"

TAMADROP_SEARCH_BEGIN

namespace {

// Each step takes four cells at least, so no field of 78 cells gets this far;
// the limit only bounds the loop.
constexpr int32_t kStepLimit = 20;

}  // namespace

int32_t chainStepsOf(const Field& field) {
  BitGrid grid = bitGridFromField(field);
  int32_t steps = 0;
  for (;;) {
    if (hasFloatingCells(occupiedCells(grid))) settleColumns(grid);
    const std::array<Bits, kColourCount> groups = vanishingGroups(grid);
    const Bits vanishing = groups[0] | groups[1] | groups[2] | groups[3];
    if (!vanishing) return steps;
    ++steps;
    if (steps == kStepLimit) return 0;
    for (int32_t k = 0; k < kColourCount; ++k) grid.colours[k] &= ~groups[k];
    grid.ojama &= ~(sideNeighbours(vanishing) & kGroupRows);
  }
}

TAMADROP_SEARCH_END
