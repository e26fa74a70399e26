#pragma once

#include <cstdint>

#include "engine/game_core.h"

constexpr int32_t kPointsPerOjama = 70;
constexpr int32_t kAllClearBonus = 2100;
constexpr int32_t kMaxOjamaPerDrop = 30;

int32_t chainPower(int32_t link);
int32_t groupBonus(int32_t cells);
int32_t colourBonus(int32_t colours);

// One vanish step of the player's chain with its points, ojama and cancelling.
void resolveChainStep(GameCore& core, int32_t playerIndex);
// Lets up to 30 pending ojama fall on the player's Field.
void dropOjama(GameCore& core, int32_t playerIndex);
