#pragma once

#include <cstdint>

#include "engine/game_core.h"

// A NextTable that the same seed always gives again, on every platform: a
// std::mt19937 seeded with `seed` draws, for entries 0 to 127, the axis colour
// and then the child colour, each as (r & 3) + 1.
NextTable seededNextTable(uint32_t seed);
