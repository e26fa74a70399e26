#include "base/broken_pipe.h"
#include "base/log.h"
#include "engine/match_media.h"
#include "game/game_command_line.h"
#include "game/installed_game.h"
#include "game/scene_factory.h"
#include "install/install_layout.h"
#include "platform/default_font.h"
#include "platform/sdl_kit.h"
#include "shell/asset_media.h"
#include "shell/font_warning.h"
#include "shell/game_loop.h"
#include "shell/scene_manager.h"

// The kit reports on standard error why the window could not be opened.
int main(int argc, char** argv) {
  ignoreBrokenPipes();
  if (argc > 1) return answerCommandLine(argc, argv);
  useInstalledFolders(ownExecutable(), processEnvironment());
  if (const std::string fontError = fontErrorLine(defaultFont()); !fontError.empty()) {
    logLine(fontError);
  }

  useSceneFactory(createScene);
  SdlKit sdlKit;
  AssetMedia assetMedia;
  attachMatchMedia(&assetMedia);

  const int32_t result = runGame(sdlKit);

  // The last scene goes while the kit and the media it may use still exist.
  destroySceneManager();
  attachMatchMedia(nullptr);
  return result == 0 ? 0 : 1;
}
