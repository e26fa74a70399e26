#pragma once

#include <cstdint>

#include "shell/scene.h"

// The title menu: local play, server, replays, quit.
class SceneTitle : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;

  int32_t cursor = 0;  // 0 to 3
};
