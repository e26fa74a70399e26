#include "app/asset_media.h"
#include "app/font_warning.h"
#include "app/game_command_line.h"
#include "app/game_loop.h"
#include "app/install_layout.h"
#include "app/installed_game.h"
#include "app/scene_manager.h"
#include "engine/log.h"
#include "engine/match_media.h"
#include "platform/default_font.h"
#include "platform/sdl_kit.h"

// The kit reports on standard error why the window could not be opened.
int main(int argc, char** argv) {
  if (argc > 1) return answerCommandLine(argc, argv);
  useInstalledFolders(ownExecutable(), processEnvironment());
  if (const std::string fontError = fontErrorLine(defaultFont()); !fontError.empty()) {
    logLine(fontError);
  }

  SdlKit sdlKit;
  AssetMedia assetMedia;
  attachMatchMedia(&assetMedia);

  const int32_t result = runGame(sdlKit);

  // The last scene goes while the kit and the media it may use still exist.
  destroySceneManager();
  attachMatchMedia(nullptr);
  return result == 0 ? 0 : 1;
}
