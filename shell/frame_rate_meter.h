#pragma once

#include <cstdint>

class Kit;

// Measures the frame rate over windows of 60 frames and paces the loop so
// that frame k of a window ends k * 1000 / 60 ms after the window began.
struct FrameRateMeter {
  int32_t frameCount = 0;     // 0 before the first frame end, then 1 to 60
  int32_t windowStart = 0;    // kit clock, ms
  float measuredRate = 0.0f;  // over the last complete window; 0 until then
};

constexpr int32_t kFramesPerWindow = 60;

// Counts the frame that ends at `now`; closes the window after its 60th frame.
void countFrame(FrameRateMeter& meter, uint32_t now);

// Milliseconds to wait so that the window's frameCount-th frame ends on
// time; zero or negative when the frame is already late.
int32_t pacingWait(int32_t frameCount, int32_t windowStart, uint32_t now);

// End of frame: count, draw the rate in the top-left corner, flip, wait.
void endFrame(FrameRateMeter& meter, Kit& kit);
