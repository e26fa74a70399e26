#pragma once

#include <cstdint>
#include <vector>

#include "game/scenes/listed_opponents.h"
#include "shell/scene.h"

// The local mode menu: solo practice, a match against one of three computer
// opponents, or one against each program listed in opponents.ini; Escape
// goes back to the title.
class SceneLocalSelect : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;

  int32_t cursor = 0;  // 0 to 3, and one more for each listed program
  std::vector<ListedOpponent> programs;
};
