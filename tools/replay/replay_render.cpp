#include "tools/replay/replay_render.h"

#include "tools/replay/replay_screen.h"

RenderResult renderReplayPng(const ReplayData& replay, std::size_t turns,
                             const std::string& dataFolder, const std::string& pngPath,
                             std::string& error) {
  const std::unique_ptr<ReplayScreen> screen = ReplayScreen::open(replay, dataFolder, error);
  if (!screen) return RenderResult::MissingArtwork;
  screen->playTo(turns);
  screen->draw();
  if (!screen->kit().savePng(pngPath)) {
    error = "cannot write " + pngPath;
    return RenderResult::NotWritten;
  }
  return RenderResult::Written;
}
