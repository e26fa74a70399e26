/*
 * Lends the game's global kit, match media and asset data folder to an off-screen replay player.
 * The constructor remembers the data folder and installs the screen's own kit and media. open then
 * points the asset table at the artwork, builds the GameState (which loads the artwork), checks
 * the match pictures and starts the replay. The destructor undoes this in reverse order.
 */
#include "tools/replay/replay_screen.h"

#include <utility>

#include "engine/match_media.h"
#include "replay/replay_run.h"
#include "shell/asset_table.h"
#include "shell/match_screen.h"

namespace {

// The first picture of the match screen that could not be loaded, or "".
std::string missingPicture(const AssetTable& table) {
  const std::pair<int32_t, const char*> pictures[] = {
      {table.backImage, "back.png"},    {table.frameImage, "frame.png"},
      {table.zeruCells[0], "zeru.png"}, {table.ojamaIcons[0], "ojama.png"},
      {table.winImage, "win.png"},      {table.loseImage, "lose.png"},
  };
  for (const auto& [handle, name] : pictures) {
    // A handle of zero or below counts as not loaded; the list's order decides which name is
    // reported.
    if (handle <= 0) return name;
  }
  return "";
}

}  // namespace

ReplayScreen::ReplayScreen(const ReplayData& replay)
    : replay_(replay), previousDataFolder_(assetTable().dataFolder) {
  kit_.enableRendering(true);
  useKit(&kit_);
  attachMatchMedia(&media_);
}

ReplayScreen::~ReplayScreen() {
  // The game goes first, while the media and kit it may use are still attached.
  game_.reset();
  attachMatchMedia(nullptr);
  useKit(nullptr);
  assetTable().dataFolder = previousDataFolder_;
}

std::unique_ptr<ReplayScreen> ReplayScreen::open(const ReplayData& replay,
                                                 const std::string& dataFolder,
                                                 std::string& error) {
  std::unique_ptr<ReplayScreen> screen(new ReplayScreen(replay));
  // Set before GameState is made, since making it loads the artwork. On failure the returned null
  // destroys the screen, and its destructor restores the previous folder.
  assetTable().dataFolder = dataFolder;
  screen->game_ = std::make_unique<GameState>();  // loads the artwork
  if (const std::string missing = missingPicture(assetTable()); !missing.empty()) {
    error = "cannot read the artwork " + dataFolder + "/" + missing;
    return nullptr;
  }
  startReplay(*screen->game_, replay);
  screen->game_->soundEnabled = false;
  return screen;
}

void ReplayScreen::playTo(std::size_t turns) {
  // turnsPlayed_ only grows, so asking for fewer turns than were played draws the later position;
  // it also stops at the length of history1.
  for (; turnsPlayed_ < turns && turnsPlayed_ < replay_.history1.size(); ++turnsPlayed_) {
    playReplayTurn(*game_, replay_.history1, replay_.history2, turnsPlayed_);
  }
}

void ReplayScreen::draw() {
  kit_.clearScreen();
  drawMatch(*game_);
  kit_.flip();
}
