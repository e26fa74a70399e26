#include "ai/lookahead/field_simulation.h"

#include "ai/bits/bit_grid.h"
#include "ai/bits/exact_chain.h"

TAMADROP_SEARCH_BEGIN

namespace {

// Each step takes four cells at least, so no field of 78 cells gets this far;
// the limit only bounds the loop.
constexpr int32_t kStepLimit = 20;

}  // namespace

int32_t chainStepsOf(const Field& field) {
  BitGrid grid = bitGridFromField(field);
  if (hasFloatingCells(occupiedCells(grid))) settleColumns(grid);
  const int32_t steps = chainLinks(grid);
  return steps >= kStepLimit ? 0 : steps;
}

TAMADROP_SEARCH_END
