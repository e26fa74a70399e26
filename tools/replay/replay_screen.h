#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/game_state.h"
#include "platform/headless_kit.h"
#include "replay/replay_codec.h"
#include "shell/asset_media.h"

// The match screen of a replay as the replay player draws it, without the
// frame-rate text, moved forward turn by turn. While it lives it is the kit
// and the media of the game, and the asset table reads from its artwork
// folder, so only one may exist at a time.
class ReplayScreen {
 public:
  // Null when a picture of the match screen cannot be read from
  // `dataFolder`; `error` then names it.
  static std::unique_ptr<ReplayScreen> open(const ReplayData& replay, const std::string& dataFolder,
                                            std::string& error);
  ~ReplayScreen();
  ReplayScreen(const ReplayScreen&) = delete;
  ReplayScreen& operator=(const ReplayScreen&) = delete;

  // Plays the turns up to the first `turns` (at most all of them); never
  // goes back.
  void playTo(std::size_t turns);
  // Draws the position reached into the kit's shown frame.
  void draw();
  const HeadlessKit& kit() const { return kit_; }

 private:
  explicit ReplayScreen(const ReplayData& replay);

  const ReplayData& replay_;
  HeadlessKit kit_;
  AssetMedia media_;
  std::unique_ptr<GameState> game_;
  std::size_t turnsPlayed_ = 0;
  std::string previousDataFolder_;
};
