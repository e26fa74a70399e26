#pragma once

#include <cstdint>

#include "engine/field.h"

// One erasure step over rows 1..12 in scan order; the coloured cells that
// vanished (0 when none).
int32_t eraseVanishingGroups(Field& field);
// Chain steps the field still holds, gravity first; a chain that reaches 20
// steps counts as none.
int32_t pendingChainSteps(Field field);
