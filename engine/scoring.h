#pragma once

#include <cstdint>

#include "engine/field.h"
#include "engine/game_core.h"

constexpr int32_t kPointsPerOjama = 70;
constexpr int32_t kAllClearBonus = 2100;
constexpr int32_t kMaxOjamaPerDrop = 30;

constexpr int32_t chainPower(int32_t link) {
  constexpr int32_t kFirstLinks[] = {0, 0, 8, 16};
  if (link <= 3) return link >= 1 ? kFirstLinks[link] : 0;
  return 32 * (link - 3);
}
int32_t groupBonus(int32_t cells);
constexpr int32_t colourBonus(int32_t colours) {
  constexpr int32_t kBonus[] = {0, 0, 3, 6, 12};
  return colours >= 0 && colours <= kColourCount ? kBonus[colours] : 0;
}
// Points of one chain step: ten per vanished cell times the step's
// multiplier, which counts as 1 when it is 0.
constexpr int32_t chainStepPoints(int32_t multiplier, int32_t vanishedCells) {
  return 10 * vanishedCells * (multiplier == 0 ? 1 : multiplier);
}

// One vanish step of the player's chain with its points, ojama and cancelling.
void resolveChainStep(GameCore& core, int32_t playerIndex);
// Lets up to 30 pending ojama fall on the player's Field.
void dropOjama(GameCore& core, int32_t playerIndex);
