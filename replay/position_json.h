#pragma once

#include <string>

#include "engine/game_core.h"

// The position as one compact JSON object (no spaces, no line break): the turn,
// each per-player counter as a pair, and both fields as 13 strings of 6 cell
// codes, row 13 first, columns 1 to 6.
std::string positionJson(const GameCore& core);
