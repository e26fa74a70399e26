/*
 * Re-runs a recorded match through the engine. startReplay resets the match and loads the names
 * and both tables; playReplayTurn sets both controls from the Histories for one turn and steps;
 * replayWholeMatch calls startReplay once, then playReplayTurn for each turn in order.
 */
#include "replay/replay_run.h"

#include "engine/steering.h"

void startReplay(GameState& game, const ReplayData& replay) {
  restartMatch(game);
  setControlName(game.controls[0], replay.name1);
  setControlName(game.controls[1], replay.name2);
  setNextTable(game.core, replay.nextTable);
  for (std::size_t entry = 0; entry < replay.ojamaBytes.size(); ++entry) {
    // The stored int8_t bytes are widened back into the engine's table.
    game.core.ojamaTable[entry] = replay.ojamaBytes[entry];
  }
}

void playReplayTurn(GameState& game, const History& history1, const History& history2,
                    std::size_t turn) {
  setControlAction(game.controls[0], history1[turn]);
  setControlAction(game.controls[1], history2[turn]);
  stepTurn(game);
}

void replayWholeMatch(GameState& game, const ReplayData& replay,
                      const std::function<void(const GameCore&)>& afterStep) {
  startReplay(game, replay);
  game.soundEnabled = false;
  // The position after the reset is reported too, so a match of N turns gives afterStep N + 1
  // calls.
  afterStep(game.core);
  // The turn count comes from history1; saveReplay refuses to save Histories of different lengths.
  for (std::size_t turn = 0; turn < replay.history1.size(); ++turn) {
    playReplayTurn(game, replay.history1, replay.history2, turn);
    afterStep(game.core);
  }
}
