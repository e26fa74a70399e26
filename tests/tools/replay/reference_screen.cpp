/*
 * Draws a replay's match screen after a chosen number of turns with the game's own renderer on a
 * headless kit, and reads it back as pixels. It also counts the pixels that differ between two
 * screens. The kit and media are attached before the game is replayed and detached before the
 * pixels are read.
 */
#include "tests/tools/replay/reference_screen.h"

#include "engine/game_state.h"
#include "engine/match_media.h"
#include "platform/headless_kit.h"
#include "replay/replay_run.h"
#include "shell/asset_media.h"
#include "shell/match_screen.h"
#include "tests/support/working_directory.h"

Screen referenceScreen(const ReplayData& replay, std::size_t turns) {
  WorkingDirectory root(kSourceDir);
  HeadlessKit kit;
  kit.enableRendering(true);
  useKit(&kit);
  AssetMedia media;
  attachMatchMedia(&media);
  {
    GameState game;
    startReplay(game, replay);
    game.soundEnabled = false;
    for (std::size_t turn = 0; turn < turns; ++turn)
      playReplayTurn(game, replay.history1, replay.history2, turn);
    kit.clearScreen();
    drawMatch(game);
    kit.flip();
  }
  attachMatchMedia(nullptr);
  useKit(nullptr);
  Screen screen;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) screen.push_back(kit.pixel(x, y));
  }
  return screen;
}

int32_t differingPixels(const Screen& a, const Screen& b) {
  // Screens of different sizes count as wholly different: every pixel of a full screen.
  if (a.size() != b.size()) return kScreenWidth * kScreenHeight;
  int32_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}
