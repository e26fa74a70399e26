#include "game/scenes/scene_replay_select.h"

#include <string>

#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"

void SceneReplaySelect::enter() {
  kit().acceptDrops(true);
}

// Whatever file is dropped goes to the player, whatever its name or content.
// Of several files dropped at once only one is used. Escape is looked at
// last, so on a frame with a drop as well the title wins.
int32_t SceneReplaySelect::update() {
  if (std::string path; kit().takeDropped(path)) {
    setSceneParameter(path);
    requestScene(sceneid::kPlayReplay);
    kit().forgetDropped();
  }
  if (isKeyPressed(keycode::kEscape)) requestScene(sceneid::kTitle);
  return 0;
}

void SceneReplaySelect::draw() {
  const Colour white = makeColour(255, 255, 255);
  drawFormat(60, 60, white, "SelectReplay");
  drawFormat(60, 100, white, "ここにReplayファイル（.zrp）をD&D");
}

void SceneReplaySelect::leave() {
  kit().acceptDrops(false);
}
