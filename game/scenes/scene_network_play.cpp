/*
 * Drives a networked match frame by frame. update advances the connect, reads the server and sends
 * keep-alives before Escape is looked at, and takes the person's keys only while match.inputOpen;
 * draw puts a failure notice over the match for an unreachable or lost connection.
 */
#include "game/scenes/scene_network_play.h"

#include "platform/kit.h"
#include "shell/asset_table.h"
#include "shell/failure_notice.h"
#include "shell/key_steering.h"
#include "shell/keyboard.h"
#include "shell/match_screen.h"
#include "shell/scene_manager.h"

void SceneNetworkPlay::enter() {
  loadNetworkSettings(settings);
  beginNetworkMatch(match, game, settings, kit().nowMs());
}

int32_t SceneNetworkPlay::update() {
  advanceConnect(match, game, kit().nowMs());
  pollServer(match, game);
  game.effects.update();
  keepAlive(match, kit().nowMs());
  if (isKeyPressed(keycode::kEscape)) {
    requestScene(sceneid::kTitle);
    return 0;
  }
  if (!match.inputOpen) return 0;
  steerFromKeys(game, 1);
  if (isKeyPressed(keycode::kDown)) confirmMove(match, game, 1);
  if (isKeyPressed(keycode::kP)) confirmMove(match, game, 0);
  return 0;
}

void SceneNetworkPlay::draw() {
  drawMatch(game);
  // Every state is listed without a default, so a new state left unhandled can be flagged by the
  // compiler.
  switch (match.connection.state()) {
    case ConnectionState::Unreachable:
      drawFailureNotice(failurenotice::kCannotConnect);
      break;
    case ConnectionState::Lost:
      drawFailureNotice(failurenotice::kConnectionLost);
      break;
    case ConnectionState::Idle:
    case ConnectionState::Connecting:
    case ConnectionState::Open:
    case ConnectionState::Finished:
      break;
  }
}

void SceneNetworkPlay::leave() {
  releaseMatchImages(assetTable());
}
