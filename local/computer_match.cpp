/*
 * Plays a match between two computer opponents on a GameState. startComputerMatch resets the core
 * and both controls, names the players and sets the next table, and must run before any turn. Each
 * turn asks both opponents from the same position, sets both controls, then steps the game once;
 * playComputerMatch repeats this until a player has lost or the turn cap is reached.
 */
#include "local/computer_match.h"

#include "engine/steering.h"
#include "local/ask_opponent.h"

namespace {

void steerAs(PlayerControl& control, const Action& action) {
  control.flag = action.flag;
  control.column = action.column;
  control.rotation = action.rotation;
}

bool isOver(const GameCore& core) {
  return core.status[0] == PlayerStatus::Lost || core.status[1] == PlayerStatus::Lost;
}

}  // namespace

void startComputerMatch(GameState& game, const NextTable& table, std::string_view name1,
                        std::string_view name2) {
  resetMatch(game.core);
  for (PlayerControl& control : game.controls) resetControl(control);
  setControlName(game.controls[0], name1);
  setControlName(game.controls[1], name2);
  setNextTable(game.core, table);
}

void playComputerTurn(GameState& game, ZeruAI& first, ZeruAI& second) {
  // Both answers are taken before any control changes or the turn steps, so neither opponent sees
  // the other's move of this turn.
  const Action firstAnswer = askOpponent(first, game.core, 0);
  const Action secondAnswer = askOpponent(second, game.core, 1);
  steerAs(game.controls[0], firstAnswer);
  steerAs(game.controls[1], secondAnswer);
  stepTurn(game);
}

// maxTurns bounds a match in which nobody ever loses; stopping there leaves matchResult as
// Unfinished.
void playComputerMatch(GameState& game, ZeruAI& first, ZeruAI& second, int32_t maxTurns) {
  while (!isOver(game.core) && game.core.turn < maxTurns) playComputerTurn(game, first, second);
}

MatchResult matchResult(const GameCore& core) {
  const bool firstLost = core.status[0] == PlayerStatus::Lost;
  const bool secondLost = core.status[1] == PlayerStatus::Lost;
  // Both losing on the same turn counts as a draw.
  if (firstLost && secondLost) return MatchResult::Draw;
  if (secondLost) return MatchResult::Player1Won;
  if (firstLost) return MatchResult::Player2Won;
  return MatchResult::Unfinished;
}
