#pragma once

#include <cstdint>

#include "shell/scene.h"

// The local mode menu: solo practice or a match against one of three computer
// opponents; Escape goes back to the title.
class SceneLocalSelect : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;

  int32_t cursor = 0;  // 0 to 3
};
