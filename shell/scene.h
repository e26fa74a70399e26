#pragma once

#include <cstdint>

// Names a scene for the scene factory; kNoScene means no change is requested.
using SceneId = int32_t;

namespace sceneid {
constexpr SceneId kNoScene = 0;
constexpr SceneId kTitle = 1;
constexpr SceneId kNetworkPlay = 2;
constexpr SceneId kLocalSelect = 3;
constexpr SceneId kLocalMatchAI = 4;
constexpr SceneId kLocalMatchTokozeru = 5;
constexpr SceneId kReplaySelect = 6;
constexpr SceneId kPlayReplay = 7;
}  // namespace sceneid

// One screen of the program. Exactly one scene is current; the frame loop
// updates and draws it once per frame.
class Scene {
 public:
  virtual ~Scene() = default;

  // Once, right after the scene has been made current.
  virtual void enter() = 0;
  // Once per frame before draw: 0 to go on, nonzero to end the program.
  virtual int32_t update() = 0;
  virtual void draw() = 0;
  // Once, before the scene is destroyed, and at program end.
  virtual void leave() = 0;
};
