#include "game/scenes/scene_play_replay.h"

#include <cstdint>
#include <string>

#include "base/log.h"
#include "base/outside_text.h"
#include "platform/kit.h"
#include "replay/replay_codec.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "shell/asset_table.h"
#include "shell/failure_notice.h"
#include "shell/keyboard.h"
#include "shell/match_screen.h"
#include "shell/scene_manager.h"

void ScenePlayReplay::enter() {
  const std::string path = sceneParameter();
  logLine("param:" + escapedForLog(path));
  // Loaded over a fresh random table and empty names, which stay when the
  // file cannot be read; no turn can then be played.
  ReplayData loaded;
  loaded.nextTable = NextTable{};
  unreadable = loadReplay(path, loaded.name1, loaded.name2, loaded.nextTable, loaded.ojamaBytes,
                          replayHistory1, replayHistory2) != 0;
  startReplay(game, loaded);
  replayTurn = 0;
}

// Each key acts on the frame it goes down. Forward comes first and ends the
// frame; R and then Left may both act on one frame.
int32_t ScenePlayReplay::update() {
  game.effects.update();
  if (isKeyPressed(keycode::kEscape)) {
    requestScene(sceneid::kReplaySelect);
    return 0;
  }
  if (isKeyPressed(keycode::kRight) && replayTurn < static_cast<int32_t>(replayHistory1.size())) {
    playReplayTurn(game, replayHistory1, replayHistory2, replayTurn);
    ++replayTurn;
    return 0;
  }
  if (isKeyPressed(keycode::kR)) {
    if (replayTurn == 0) return 0;
    restartMatch(game);
    replayTurn = 0;
  }
  if (isKeyPressed(keycode::kLeft) && replayTurn > 0) {
    // The engine cannot undo a turn: the match is re-run silently from its
    // start up to the turn before.
    restartMatch(game);
    --replayTurn;
    game.soundEnabled = false;
    for (int32_t turn = 0; turn < replayTurn; ++turn) {
      playReplayTurn(game, replayHistory1, replayHistory2, turn);
    }
    game.soundEnabled = true;
  }
  return 0;
}

void ScenePlayReplay::draw() {
  drawMatch(game);
  if (unreadable) drawFailureNotice(failurenotice::kUnreadableReplay);
}

void ScenePlayReplay::leave() {
  releaseMatchImages(assetTable());
}
