#include "app/asset_media.h"
#include "app/game_loop.h"
#include "app/scene_manager.h"
#include "engine/match_media.h"
#include "platform/sdl_kit.h"

// The kit reports on standard error why the window could not be opened.
int main() {
  SdlKit sdlKit;
  AssetMedia assetMedia;
  attachMatchMedia(&assetMedia);

  const int32_t result = runGame(sdlKit);

  // The last scene goes while the kit and the media it may use still exist.
  destroySceneManager();
  attachMatchMedia(nullptr);
  return result == 0 ? 0 : 1;
}
