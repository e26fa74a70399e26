/*
 * Renders a range of replay turns as a looping animated WebP. renderReplayAnimation opens a
 * ReplayScreen and stages the output file. It then moves the screen forward one turn at a time,
 * draws it, copies the shown frame into an opaque ARGB buffer and passes that to WebpAnimation
 * with a start time that grows by the delay. The staged file is written only when every frame and
 * the final assembly succeed.
 */
#include "tools/replay/replay_animation.h"

#include <vector>

#include "tools/replay/replay_screen.h"
#include "tools/replay/webp_animation.h"

namespace {

// The shown frame, every pixel opaque.
void copyShownFrame(const HeadlessKit& kit, std::vector<uint32_t>& argb) {
  const std::vector<uint32_t>& shown = kit.shownFrame();
  // ORing in 0xFF000000 sets the alpha byte whatever the shown frame holds there, and argb's size
  // (width x height) sets how many pixels are read.
  for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | shown[i];
}

}  // namespace

RenderResult renderReplayAnimation(const ReplayData& replay, const AnimationOptions& animation,
                                   const std::string& dataFolder, const std::string& path,
                                   std::string& error) {
  const std::unique_ptr<ReplayScreen> screen = ReplayScreen::open(replay, dataFolder, error);
  if (!screen) return RenderResult::MissingArtwork;
  // Made first, so that a path that cannot be written is told before the
  // encoding and not after it.
  StagedFile file(path);
  if (file.failure()) {
    error = cannotWrite(path, file);
    return RenderResult::NotWritten;
  }
  // The range is inclusive at both ends, so from 0 to 3 gives four frames; with no `to` it ends on
  // the final position.
  const std::size_t to = animation.to.value_or(replay.history1.size());
  const int delay = static_cast<int>(animation.delayMs);
  WebpAnimation webp(kScreenWidth, kScreenHeight);
  std::vector<uint32_t> argb(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  int startMs = 0;
  bool encoded = true;
  // The loop stops at the first frame the encoder rejects; with a delay of 400 the frames start at
  // 0, 400, 800 and so on.
  for (std::size_t turn = animation.from; encoded && turn <= to; ++turn, startMs += delay) {
    screen->playTo(turn);
    screen->draw();
    copyShownFrame(screen->kit(), argb);
    encoded = webp.add(argb, startMs);
  }
  // After the loop startMs is one delay past the last start. Frames 0..3 at 400 ms leave 1600, so
  // the last frame starts at 1200 and ends at 1200 + 5 x 400 = 3200.
  const int endMs = startMs - delay + delay * static_cast<int>(AnimationOptions::kFinalHoldDelays);
  // A failed add skips finish, and the empty result reports the encoder's error below.
  const std::vector<uint8_t> bytes = encoded ? webp.finish(endMs) : std::vector<uint8_t>();
  if (bytes.empty()) {
    error = "cannot encode the animation: " + webp.error();
    return RenderResult::NotWritten;
  }
  if (!file.write(bytes) || !file.replaceDestination()) {
    error = cannotWrite(path, file);
    return RenderResult::NotWritten;
  }
  return RenderResult::Written;
}
