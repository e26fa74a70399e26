// Usage: render_network_screen OUT_PNG FRAMES (in a folder with data/ and setting.ini)
//
// The game's frame loop on the headless kit, as the game runs it: Down and
// Enter on the title menu choose "サーバに接続", and the network match scene
// then runs FRAMES frames, each paced as the game paces it (the kit's clock
// moves on by a frame's time). Writes the last frame to OUT_PNG, for the
// window tests to compare the window with. Exits 0 when written, 2 otherwise.

#include <cstdio>
#include <cstdlib>

#include "engine/match_media.h"
#include "game/scene_factory.h"
#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "shell/asset_media.h"
#include "shell/game_loop.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"

int main(int argc, char** argv) {
  const int32_t frames = argc == 3 ? std::atoi(argv[2]) : 0;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: render_network_screen OUT_PNG FRAMES\n");
    return 2;
  }
  HeadlessKit kit;
  kit.enableRendering(true);
  kit.holdKeys(2, {keycode::kDown});
  kit.holdKeys(3, {});
  kit.holdKeys(4, {keycode::kEnter});
  kit.holdKeys(5, {});
  // The scene is entered on the frame after Enter and draws from then on.
  kit.requestClose(5 + frames + 1);
  useSceneFactory(createScene);
  AssetMedia assetMedia;
  attachMatchMedia(&assetMedia);

  const int32_t status = runGame(kit);

  destroySceneManager();
  attachMatchMedia(nullptr);
  useKit(nullptr);
  if (status != 0 || !kit.savePng(argv[1])) {
    std::fprintf(stderr, "render_network_screen: cannot render the scene into %s\n", argv[1]);
    return 2;
  }
  return 0;
}
