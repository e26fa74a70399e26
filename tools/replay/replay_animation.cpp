#include "tools/replay/replay_animation.h"

#include <cstdio>
#include <vector>

#include "tools/replay/replay_screen.h"
#include "tools/replay/webp_animation.h"

namespace {

// The shown frame, every pixel opaque.
void copyShownFrame(const HeadlessKit& kit, std::vector<uint32_t>& argb) {
  const std::vector<uint32_t>& shown = kit.shownFrame();
  for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | shown[i];
}

bool writeWhole(std::FILE* file, const std::vector<uint8_t>& bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

RenderResult renderReplayAnimation(const ReplayData& replay, const AnimationOptions& animation,
                                   const std::string& dataFolder, const std::string& path,
                                   std::string& error) {
  const std::unique_ptr<ReplayScreen> screen = ReplayScreen::open(replay, dataFolder, error);
  if (!screen) return RenderResult::MissingArtwork;
  // Opened first, so that a path that cannot be written is told before the
  // encoding and not after it.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path;
    return RenderResult::NotWritten;
  }
  const std::size_t to = animation.to.value_or(replay.history1.size());
  const int delay = static_cast<int>(animation.delayMs);
  WebpAnimation webp(kScreenWidth, kScreenHeight);
  std::vector<uint32_t> argb(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  int startMs = 0;
  bool encoded = true;
  for (std::size_t turn = animation.from; encoded && turn <= to; ++turn, startMs += delay) {
    screen->playTo(turn);
    screen->draw();
    copyShownFrame(screen->kit(), argb);
    encoded = webp.add(argb, startMs);
  }
  const int endMs = startMs - delay + delay * static_cast<int>(AnimationOptions::kFinalHoldDelays);
  const std::vector<uint8_t> bytes = encoded ? webp.finish(endMs) : std::vector<uint8_t>();
  if (bytes.empty()) {
    std::fclose(file);
    std::remove(path.c_str());
    error = "cannot encode the animation: " + webp.error();
    return RenderResult::NotWritten;
  }
  if (!writeWhole(file, bytes)) {
    std::remove(path.c_str());
    error = "cannot write " + path;
    return RenderResult::NotWritten;
  }
  return RenderResult::Written;
}
