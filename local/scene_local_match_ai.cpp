#include "local/scene_local_match_ai.h"

#include <string>

#include "app/asset_table.h"
#include "app/keyboard.h"
#include "app/match_screen.h"
#include "app/scene_manager.h"
#include "engine/log.h"
#include "engine/steering.h"
#include "local/ask_opponent.h"
#include "local/key_steering.h"
#include "local/old_ai.h"
#include "local/teikei_ai.h"
#include "platform/kit.h"
#include "replay/replay_file.h"

void SceneLocalMatchAI::enter() {
  playing = true;
  resetMatch(game.core);
  for (PlayerControl& control : game.controls) resetControl(control);
  const std::string parameter = sceneParameter();
  if (parameter == "TeikeiAI") {
    opponent = std::make_unique<TeikeiAI>();
    setControlName(game.controls[1], "TeikeiAI");
    return;
  }
  if (parameter != "OldAI") {
    logLine("param:" + parameter);
    logLine("無効なパラメータ");
  }
  opponent = std::make_unique<OldAI>();
  setControlName(game.controls[1], "OldAI");
}

int32_t SceneLocalMatchAI::update() {
  game.effects.update();
  if (isKeyPressed(keycode::kEscape)) {
    requestScene(sceneid::kLocalSelect);
    return 0;
  }
  if (!playing) return 0;
  steerFromKeys(game, 1);
  if (isKeyPressed(keycode::kDown)) {
    game.controls[0].flag = 1;
    runTurn();
  }
  // The turn just run may have ended the match.
  if (playing && isKeyPressed(keycode::kP)) {
    game.controls[0].flag = 0;
    runTurn();
  }
  return 0;
}

void SceneLocalMatchAI::draw() {
  drawMatch(game);
}

void SceneLocalMatchAI::leave() {
  releaseMatchImages(assetTable());
  opponent.reset();
}

// Player 2's Action is asked for before the turn, from the position as it
// stands, also while its chain is resolving and the engine will ignore it.
void SceneLocalMatchAI::runTurn() {
  const Action answer = askOpponent(*opponent, game.core, 1);
  setControlAction(game.controls[1], answer);
  stepTurn(game);
  if (anyPlayerLost(game.core)) {
    playing = false;
    saveReplay(game);
  }
}
