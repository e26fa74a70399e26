#include <SDL.h>

#include <cstdio>

#include "app/asset_media.h"
#include "app/game_loop.h"
#include "app/scene_manager.h"
#include "engine/match_media.h"
#include "platform/sdl_kit.h"

int main() {
  SdlKit sdlKit;
  AssetMedia assetMedia;
  attachMatchMedia(&assetMedia);

  const int32_t result = runGame(sdlKit);

  // The last scene goes while the kit and the media it may use still exist.
  destroySceneManager();
  attachMatchMedia(nullptr);
  if (result != 0) {
    std::fprintf(stderr, "tamadrop: cannot open the game window: %s\n", SDL_GetError());
    return 1;
  }
  return 0;
}
