#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "engine/game_state.h"
#include "platform/headless_kit.h"
#include "shell/asset_table.h"
#include "shell/match_screen.h"

namespace {

// Both fields half full of colours and ojama, a steered pair, a long History
// to count, and the widest ojama notice.
void setUpMidGame(GameState& game) {
  constexpr std::array<std::array<int32_t, kColumns>, 2> kHeights = {
      {{9, 7, 5, 6, 8, 10}, {4, 8, 11, 6, 3, 7}}};
  for (int32_t p = 0; p < 2; ++p) {
    for (int32_t column = 1; column <= kColumns; ++column) {
      for (int32_t row = 1; row <= kHeights[p][column - 1]; ++row) {
        const int32_t code = (column * 7 + row * 3 + p) % 5;
        setCell(game.core.fields[p], column, row, code == 0 ? kOjama : code);
      }
    }
    game.core.histories[p] = History(40, Action{1, 3, 0});
    game.core.histories[p].push_back(Action{0, 0, 0});
    game.core.score[p] = 12340 + p;
  }
  game.controls[0] = {2, 12, 1, -1, false, "alice"};
  game.controls[1] = {5, 11, 3, -1, false, "bob"};
  game.core.pendingOjama = {29, 3};
  game.core.incomingOjama = {0, 410};
}

// The artwork from the repository, if it is there; without it the images
// are left out and only the texts cost anything.
void loadArtwork() {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(TAMADROP_SOURCE_DIR);
  loadAssets(assetTable());
  std::filesystem::current_path(previous);
}

void drawFrames(benchmark::State& state, bool rendering) {
  HeadlessKit kit;
  useKit(&kit);
  kit.enableRendering(rendering);
  loadArtwork();
  GameState game;
  setUpMidGame(game);
  for (auto _ : state) {
    drawMatch(game);
    kit.clearCalls();
  }
  releaseMatchImages(assetTable());
  useKit(nullptr);
}

void BM_DrawMatchRecordingOnly(benchmark::State& state) {
  drawFrames(state, false);
}
BENCHMARK(BM_DrawMatchRecordingOnly);

void BM_DrawMatchRenderingPixels(benchmark::State& state) {
  drawFrames(state, true);
}
BENCHMARK(BM_DrawMatchRenderingPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
