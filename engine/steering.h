#pragma once

#include <cstdint>

#include "engine/game_state.h"

struct Offset {
  int32_t column;
  int32_t row;
};

// Where the child stands relative to the axis for a rotation.
constexpr Offset childOffset(int32_t rotation) {
  switch (rotation) {
    case 0:
      return {0, 1};
    case 1:
      return {1, 0};
    case 2:
      return {0, -1};
    case 3:
      return {-1, 0};
    default:
      return {0, 0};
  }
}

bool canPlace(const GameState& game, int32_t playerIndex);
bool canQuickTurn(const GameState& game, int32_t playerIndex);

// These take a player number (1 or 2).
bool moveRight(GameState& game, int32_t playerNumber);
bool moveLeft(GameState& game, int32_t playerNumber);
bool rotateClockwise(GameState& game, int32_t playerNumber);
bool rotateCounterClockwise(GameState& game, int32_t playerNumber);

// Turns both controls into the turn's Actions, resolves the turn, resets
// the controls and plays the turn's sounds. Does nothing once a player lost.
void stepTurn(GameState& game);
