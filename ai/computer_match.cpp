#include "ai/computer_match.h"

#include "ai/ask_opponent.h"
#include "engine/steering.h"

void startComputerMatch(GameState& game, const NextTable& table, std::string_view name1,
                        std::string_view name2) {
  restartMatch(game);
  setControlName(game.controls[0], name1);
  setControlName(game.controls[1], name2);
  setNextTable(game.core, table);
}

void playComputerTurn(GameState& game, ZeruAI& first, ZeruAI& second) {
  const Action firstAnswer = askOpponent(first, game.core, 0);
  const Action secondAnswer = askOpponent(second, game.core, 1);
  setControlAction(game.controls[0], firstAnswer);
  setControlAction(game.controls[1], secondAnswer);
  stepTurn(game);
}

LongestChains playComputerMatch(GameState& game, ZeruAI& first, ZeruAI& second, int32_t maxTurns) {
  LongestChains chains;
  while (!anyPlayerLost(game.core) && game.core.turn < maxTurns) {
    chains.noteTurnAhead(game.core);
    playComputerTurn(game, first, second);
  }
  return chains;
}
