#pragma once

#include <cstdint>

#include "engine/game_state.h"

// Moves and rotates the pair of the player with this number by this frame's
// keys, in this order: Right and Left while repeating, X (clockwise) and Z
// (counter-clockwise) when pressed. Like the moves, only player 1's
// successful rotations are heard.
void steerFromKeys(GameState& game, int32_t playerNumber);
