#pragma once

#include <cstdint>

#include "shell/scene.h"

// Waits for a replay file to be dropped on the window and hands its path to
// the replay player; Escape goes back to the title. Files are accepted only
// while this scene is current.
class SceneReplaySelect : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;
};
