#include "local/field_simulation.h"

#include "engine/groups.h"

namespace {

constexpr int32_t kVanishSize = 4;
constexpr int32_t kStepLimit = 20;

}  // namespace

int32_t eraseVanishingGroups(Field& field) {
  int32_t vanished = 0;
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t row = 1; row <= kPlayRows; ++row) {
      const int32_t code = getCell(field, column, row);
      if (!isColour(code)) continue;
      VisitMarks marks{};
      const int32_t count = countGroup(field, column, row, code, marks);
      if (count >= kVanishSize) {
        eraseGroup(field, column, row, code);
        vanished += count;
      }
    }
  }
  return vanished;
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
