#pragma once

#include <cstdint>

#include "engine/game_state.h"
#include "net/network_match.h"
#include "net/network_settings.h"
#include "shell/scene.h"

// A match against a remote player through the match server named in
// ./setting.ini. The person at the keyboard is player 1. The connect runs
// while the frames go on; a notice over the match says when the server
// cannot be reached (also when resolving and connecting outlast the time
// limit) or the connection was lost before the end. Escape goes back to the
// title from any state; the connection closes with the scene.
class SceneNetworkPlay : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;

  GameState game;
  NetworkSettings settings;
  NetworkMatch match;
};
