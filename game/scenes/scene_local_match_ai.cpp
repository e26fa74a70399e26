#include "game/scenes/scene_local_match_ai.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ai/ask_opponent.h"
#include "ai/roster/opponent_by_name.h"
#include "base/log.h"
#include "engine/steering.h"
#include "platform/kit.h"
#include "replay/replay_file.h"
#include "shell/asset_table.h"
#include "shell/key_steering.h"
#include "shell/keyboard.h"
#include "shell/match_screen.h"
#include "shell/scene_manager.h"

namespace {

// The opponents the local menu offers; the first one stands in for a
// parameter that names none of them.
constexpr std::array<std::string_view, 3> kMenuOpponents{"OldAI", "TeikeiAI", "ChainAI"};

}  // namespace

void SceneLocalMatchAI::enter() {
  playing = true;
  restartMatch(game);
  const std::string parameter = sceneParameter();
  std::string_view name = kMenuOpponents[0];
  if (std::find(kMenuOpponents.begin(), kMenuOpponents.end(), parameter) != kMenuOpponents.end()) {
    name = parameter;
  } else {
    logLine("param:" + parameter);
    logLine("無効なパラメータ");
  }
  opponent = createOpponent(name, 0, 2);
  setControlName(game.controls[1], name);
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
