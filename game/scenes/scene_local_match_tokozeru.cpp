#include "game/scenes/scene_local_match_tokozeru.h"

#include "engine/steering.h"
#include "platform/kit.h"
#include "shell/asset_table.h"
#include "shell/key_steering.h"
#include "shell/keyboard.h"
#include "shell/match_screen.h"
#include "shell/scene_manager.h"

namespace {

// Both players commit the same kind of turn: 1 places the steered pairs, 0
// passes.
void commitBothPlayers(GameState& game, int32_t flag) {
  for (PlayerControl& control : game.controls) control.flag = flag;
  stepTurn(game);
}

}  // namespace

void SceneLocalMatchTokozeru::enter() {
  restartMatch(game);
}

int32_t SceneLocalMatchTokozeru::update() {
  game.effects.update();
  if (isKeyPressed(keycode::kEscape)) {
    requestScene(sceneid::kLocalSelect);
    return 0;
  }
  // The two sides share nothing, so steering player 1 by every key before
  // player 2 gives the same pairs and sounds as going key by key.
  steerFromKeys(game, 1);
  steerFromKeys(game, 2);
  if (isKeyPressed(keycode::kDown)) commitBothPlayers(game, 1);
  if (isKeyPressed(keycode::kP)) commitBothPlayers(game, 0);
  return 0;
}

void SceneLocalMatchTokozeru::draw() {
  drawMatch(game);
}

void SceneLocalMatchTokozeru::leave() {
  releaseMatchImages(assetTable());
}
