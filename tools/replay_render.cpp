/*
 * Renders one replay position to a PNG with a HeadlessKit on the stack. Attached installs that kit
 * and the match media and removes them when the function returns, whatever the return. The game,
 * declared after it, is destroyed first. The data folder is set before GameState is built, and the
 * match pictures are checked. Then the replay is started, played up to `turns` (at most the whole
 * history), drawn and saved through kit.savePng.
 */
#include "tools/replay_render.h"

#include <cstdint>
#include <utility>

#include "app/asset_media.h"
#include "app/asset_table.h"
#include "app/match_screen.h"
#include "engine/game_state.h"
#include "engine/match_media.h"
#include "platform/headless_kit.h"
#include "replay/replay_run.h"

namespace {

// The first picture of the match screen that could not be loaded, or "".
std::string missingPicture(const AssetTable& table) {
  const std::pair<int32_t, const char*> pictures[] = {
      {table.backImage, "back.png"},    {table.frameImage, "frame.png"},
      {table.zeruCells[0], "zeru.png"}, {table.ojamaIcons[0], "ojama.png"},
      {table.winImage, "win.png"},      {table.loseImage, "lose.png"},
  };
  for (const auto& [handle, name] : pictures) {
    if (handle <= 0) return name;
  }
  return "";
}

// The kit and the media of the game for the duration of one rendering.
class Attached {
 public:
  // The kit must outlive this object, since it stays installed until the destructor.
  explicit Attached(Kit& kit) {
    useKit(&kit);
    attachMatchMedia(&media_);
  }
  ~Attached() {
    // Detached in the reverse order of attaching.
    attachMatchMedia(nullptr);
    useKit(nullptr);
  }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;

 private:
  AssetMedia media_;
};

}  // namespace

RenderResult renderReplayPng(const ReplayData& replay, std::size_t turns,
                             const std::string& dataFolder, const std::string& pngPath,
                             std::string& error) {
  HeadlessKit kit;
  kit.enableRendering(true);
  Attached attached(kit);
  assetTable().dataFolder = dataFolder;
  // Constructed after `attached` and the folder assignment, so the artwork loads from dataFolder
  // with the kit and media in place.
  GameState game;  // loads the artwork
  if (const std::string missing = missingPicture(assetTable()); !missing.empty()) {
    error = "cannot read the artwork " + dataFolder + "/" + missing;
    return RenderResult::MissingArtwork;
  }
  startReplay(game, replay);
  game.soundEnabled = false;
  // The loop stops at the history's end even when `turns` is larger.
  for (std::size_t turn = 0; turn < turns && turn < replay.history1.size(); ++turn) {
    playReplayTurn(game, replay.history1, replay.history2, turn);
  }
  kit.clearScreen();
  drawMatch(game);
  kit.flip();
  if (!kit.savePng(pngPath)) {
    error = "cannot write " + pngPath;
    return RenderResult::NotWritten;
  }
  return RenderResult::Written;
}
