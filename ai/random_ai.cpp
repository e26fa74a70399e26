#include "ai/random_ai.h"

#include "engine/field.h"

namespace {

std::mt19937 seededEngine(uint32_t seed, int32_t playerNumber) {
  std::seed_seq sequence{seed, static_cast<uint32_t>(playerNumber)};
  return std::mt19937(sequence);
}

}  // namespace

RandomAI::RandomAI(uint32_t seed, int32_t playerNumber)
    : engine_(seededEngine(seed, playerNumber)) {}

// A plain modulo rather than a standard distribution: the distributions differ
// between standard libraries, the engine's raw output does not.
Action RandomAI::think(const AIView&) {
  return insidePlacement(static_cast<int32_t>(engine_() % kInsidePlacements));
}

Action insidePlacement(int32_t number) {
  if (number < kColumns) return {1, number + 1, 0};
  number -= kColumns;
  if (number < kColumns - 1) return {1, number + 1, 1};
  number -= kColumns - 1;
  if (number < kColumns) return {1, number + 1, 2};
  number -= kColumns;
  return {1, number + 2, 3};
}
