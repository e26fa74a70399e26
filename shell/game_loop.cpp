#include "shell/game_loop.h"

#include <cstdio>

#include "platform/kit.h"
#include "shell/frame_rate_meter.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"

namespace {

WindowSettings windowSettings() {
  WindowSettings settings;
  settings.title = "Tamadrop";
  settings.allowSeveralInstances = true;
  settings.runWhileInactive = true;
  settings.windowed = true;
  settings.kitLogFile = false;
  settings.closeButtonOnlyRecorded = true;
  return settings;
}

// Runs frames until one of them ends the program.
void runFrames(Kit& kit) {
  FrameRateMeter meter;
  while (true) {
    if (kit.processMessages() != 0) return;
    if (kit.clearScreen() != 0) return;
    pollKeyboard();
    if (kit.closeRequested()) return;
    SceneManager& manager = sceneManager();
    switchScene(manager);
    if (manager.current->update() != 0) return;
    manager.current->draw();
    endFrame(meter, kit);
  }
}

}  // namespace

int32_t runGame(Kit& kit) {
  useKit(&kit);
  kit.configure(windowSettings());
  if (kit.init() != 0) return -1;
  if (kit.selectBackBuffer() != 0) return -1;
  // Log lines go to standard output; a pipe should see each one at once.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  runFrames(kit);

  sceneManager().current->leave();
  std::fflush(stdout);
  kit.end();
  return 0;
}
