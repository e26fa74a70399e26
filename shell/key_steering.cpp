/*
 * Turns this frame's keys into moves and rotations of one player's pair; the rotate sound plays
 * only for player 1, only when the game's sound is on, and only when the turn succeeded.
 */
#include "shell/key_steering.h"

#include "engine/match_media.h"
#include "engine/steering.h"
#include "platform/kit.h"
#include "shell/keyboard.h"

namespace {

// turned is what the rotation call returned, so a blocked rotation makes no sound.
void rotationSound(const GameState& game, int32_t playerNumber, bool turned) {
  if (turned && playerNumber == 1 && game.soundEnabled) playSound(Sound::Rotate);
}

}  // namespace

void steerFromKeys(GameState& game, int32_t playerNumber) {
  if (isKeyRepeating(keycode::kRight)) moveRight(game, playerNumber);
  if (isKeyRepeating(keycode::kLeft)) moveLeft(game, playerNumber);
  if (isKeyPressed(keycode::kX)) {
    rotationSound(game, playerNumber, rotateClockwise(game, playerNumber));
  }
  if (isKeyPressed(keycode::kZ)) {
    rotationSound(game, playerNumber, rotateCounterClockwise(game, playerNumber));
  }
}
