/*
 * Draws one replay position into a PNG. The output is staged before anything is drawn, so a path
 * that cannot be written fails early. The screen is then played to the asked turn and drawn, its
 * shown frame is encoded, and the destination is replaced only after the whole PNG has been
 * written.
 */
#include "tools/replay/replay_render.h"

#include "tools/replay/png_encoding.h"
#include "tools/replay/replay_screen.h"

std::string cannotWrite(const std::string& path, const StagedFile& file) {
  // Dereferences failure(), so call it only for a staged file that reports one.
  return "cannot write " + path + ": " + file.failure()->reason;
}

RenderResult renderReplayPng(const ReplayData& replay, std::size_t turns,
                             const std::string& dataFolder, const std::string& pngPath,
                             std::string& error) {
  const std::unique_ptr<ReplayScreen> screen = ReplayScreen::open(replay, dataFolder, error);
  if (!screen) return RenderResult::MissingArtwork;
  StagedFile file(pngPath);
  if (file.failure()) {
    error = cannotWrite(pngPath, file);
    return RenderResult::NotWritten;
  }
  screen->playTo(turns);
  screen->draw();
  std::string encodingError;
  const std::vector<uint8_t> png =
      encodePng(screen->kit().shownFrame(), kScreenWidth, kScreenHeight, encodingError);
  if (png.empty()) {
    error = "cannot encode the picture: " + encodingError;
    return RenderResult::NotWritten;
  }
  if (!file.write(png) || !file.replaceDestination()) {
    error = cannotWrite(pngPath, file);
    return RenderResult::NotWritten;
  }
  return RenderResult::Written;
}
