#pragma once

#include <cstdint>

#include "engine/game_core.h"

// Puts the player's current pair on its Field as its Action says; the row
// the axis landed in, or -1.
int32_t placePair(GameCore& core, int32_t playerIndex);
