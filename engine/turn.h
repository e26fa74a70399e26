#pragma once

#include "engine/game_core.h"

// Resolves one turn from the two Actions; refused (and logged) while either
// Action is unset.
void resolveTurn(GameCore& core);
