#include "local/field_simulation.h"

#include "engine/groups.h"

namespace {

constexpr int32_t kStepLimit = 20;

}  // namespace

int32_t eraseVanishingGroups(Field& field) {
  return vanishGroups(field, [](int32_t, int32_t) {});
}

int32_t pendingChainSteps(Field field) {
  int32_t steps = 0;
  for (;;) {
    applyGravity(field);
    if (eraseVanishingGroups(field) == 0) return steps;
    ++steps;
    if (steps == kStepLimit) return 0;
  }
}
