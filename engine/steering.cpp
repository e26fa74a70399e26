/*
 * Moves and rotates the pair each player steers, and turns both controls into the turn's Actions.
 * Each move or rotation changes the PlayerControl first, asks canPlace, and undoes the change when
 * the new position does not fit. The public functions take a player number, 1 or 2; canPlace and
 * canQuickTurn take an index, 0 or 1.
 */
#include "engine/steering.h"

#include "engine/match_media.h"
#include "engine/turn.h"

namespace {

bool blocked(const Field& field, int32_t column, int32_t row) {
  return getCell(field, column, row) != kEmpty;
}

bool move(GameState& game, int32_t playerNumber, int32_t step) {
  PlayerControl& control = game.controls[playerNumber - 1];
  control.column += step;
  if (!canPlace(game, playerNumber - 1)) {
    control.column -= step;
    return false;
  }
  // Only player 1's moves make a sound.
  if (playerNumber == 1 && game.soundEnabled) playSound(Sound::Move);
  return true;
}

// The one kick tried after a plain rotation does not fit.
Offset kickFor(int32_t rotation) {
  // Each kick moves the axis away from where the child now stands: a right-hand child shifts it
  // left, a lower child shifts it up, a left-hand child shifts it right; rotation 0 has no kick.
  switch (rotation) {
    case 1:
      return {-1, 0};
    case 2:
      return {0, 1};
    case 3:
      return {1, 0};
    default:
      return {0, 0};
  }
}

bool rotate(GameState& game, int32_t playerNumber, int32_t turn) {
  const int32_t p = playerNumber - 1;
  PlayerControl& control = game.controls[p];
  // The first press while boxed in only arms the quick turn; the second flips the pair by 180
  // degrees and lifts it a row, so from rotation 0 at row 12 the axis goes to row 13 and the child
  // to 12.
  if (canQuickTurn(game, p)) {
    if (control.quickTurnArmed) {
      control.row += 1;
      control.rotation = (control.rotation + 2) % 4;
      control.quickTurnArmed = false;
    } else {
      control.quickTurnArmed = true;
    }
    return true;
  }
  control.quickTurnArmed = false;
  // A turn of 3 steps back one, since (r + 3) % 4 is r - 1 modulo 4.
  control.rotation = (control.rotation + turn) % 4;
  if (canPlace(game, p)) return true;
  const Offset kick = kickFor(control.rotation);
  if (kick.column != 0 || kick.row != 0) {
    control.column += kick.column;
    control.row += kick.row;
    if (canPlace(game, p)) return true;
    control.column -= kick.column;
    control.row -= kick.row;
  }
  // Adding 4 keeps the undo non-negative: rotation 3 reached by a turn of 3 returns to (3 + 4 - 3)
  // % 4 = 0.
  control.rotation = (control.rotation + 4 - turn) % 4;
  return false;
}

}  // namespace

bool canPlace(const GameState& game, int32_t playerIndex) {
  const PlayerControl& control = game.controls[playerIndex];
  const Field& field = game.core.fields[playerIndex];
  if (control.row >= kVirtualRow) return false;
  // Inside the grid the axis must be free; getCell reads row 14 as free, so
  // the child may stand there.
  if (getCell(field, control.column, control.row) != kEmpty) return false;
  const Offset child = childOffset(control.rotation);
  return getCell(field, control.column + child.column, control.row + child.row) == kEmpty;
}

bool canQuickTurn(const GameState& game, int32_t playerIndex) {
  const PlayerControl& control = game.controls[playerIndex];
  const Field& field = game.core.fields[playerIndex];
  const bool vertical = control.rotation == 0 || control.rotation == 2;
  return vertical && blocked(field, control.column + 1, control.row) &&
         blocked(field, control.column - 1, control.row) && control.row == 12;
}

bool moveRight(GameState& game, int32_t playerNumber) {
  return move(game, playerNumber, 1);
}
bool moveLeft(GameState& game, int32_t playerNumber) {
  return move(game, playerNumber, -1);
}

bool rotateClockwise(GameState& game, int32_t playerNumber) {
  return rotate(game, playerNumber, 1);
}

bool rotateCounterClockwise(GameState& game, int32_t playerNumber) {
  return rotate(game, playerNumber, 3);
}

void stepTurn(GameState& game) {
  GameCore& core = game.core;
  if (anyPlayerLost(core)) return;
  for (int32_t p = 0; p < 2; ++p) {
    const PlayerControl& control = game.controls[p];
    core.actions[p] = Action{control.flag, control.column, control.rotation};
  }
  resolveTurn(core);
  for (PlayerControl& control : game.controls) resetControl(control);
  if (!game.soundEnabled) return;
  playSound(Sound::Drop);
  // Outcome sounds are from player 1's side: a player 2 win plays Lose.
  switch (matchOutcome(core)) {
    case MatchOutcome::Draw:
      playSound(Sound::Draw);
      break;
    case MatchOutcome::Player2Won:
      playSound(Sound::Lose);
      break;
    case MatchOutcome::Player1Won:
      playSound(Sound::Win);
      break;
    case MatchOutcome::Unfinished:
      break;
  }
}
