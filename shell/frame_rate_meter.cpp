/*
 * Counts frames in windows of 60 and paces each frame to its slot in the window; endFrame counts
 * first, so pacingWait works with the frame that has just ended.
 */
#include "shell/frame_rate_meter.h"

#include "platform/kit.h"

namespace {

// Elapsed milliseconds, correct across the wrap of the 32-bit clock.
int32_t millisecondsSince(int32_t start, uint32_t now) {
  // Unsigned subtraction wraps: with start -5 (stored from a clock of 4294967291) and now 5, the
  // result is 10.
  return static_cast<int32_t>(now - static_cast<uint32_t>(start));
}

}  // namespace

void countFrame(FrameRateMeter& meter, uint32_t now) {
  if (meter.frameCount == 0) meter.windowStart = static_cast<int32_t>(now);
  // At 60 the window closes: 1020 ms over 60 frames is 17 ms each, so 1000 / 17 gives about 58.8,
  // and this frame becomes frame 1 of the next window.
  if (meter.frameCount == kFramesPerWindow) {
    const double elapsed = millisecondsSince(meter.windowStart, now);
    meter.measuredRate = static_cast<float>(1000 / (elapsed / kFramesPerWindow));
    meter.windowStart = static_cast<int32_t>(now);
    meter.frameCount = 1;
  } else {
    ++meter.frameCount;
  }
}

int32_t pacingWait(int32_t frameCount, int32_t windowStart, uint32_t now) {
  // Frame 30 is due 1000 * 30 / 60 = 500 ms after the window began, so 480 ms elapsed gives a wait
  // of 20.
  return (frameCount * 1000) / kFramesPerWindow - millisecondsSince(windowStart, now);
}

void endFrame(FrameRateMeter& meter, Kit& kit) {
  countFrame(meter, kit.nowMs());
  drawFormat(0, 0, makeColour(255, 255, 255), "%.1f", meter.measuredRate);
  kit.flip();
  const int32_t wait = pacingWait(meter.frameCount, meter.windowStart, kit.nowMs());
  if (wait > 0) kit.sleepMs(wait);
}
