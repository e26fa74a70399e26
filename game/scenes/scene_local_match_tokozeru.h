#pragma once

#include <cstdint>

#include "engine/game_state.h"
#include "shell/scene.h"

// Solo practice: one person steers both sides of a match with the same keys.
// Only player 1's side is heard. The match has no end of its own: after a
// loss the turn keys do nothing, and Escape goes back to the local menu.
class SceneLocalMatchTokozeru : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;

  GameState game;
};
