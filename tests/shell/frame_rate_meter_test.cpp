/*
 * Checks pacingWait, which returns the milliseconds left until frame k of a window is due at
 * k*1000/60 ms after the window start. It also checks countFrame, which counts frames in a
 * FrameRateMeter and, on the frame after the sixtieth, stores the measured rate and opens a new
 * window.
 */
#include "shell/frame_rate_meter.h"

#include <gtest/gtest.h>

namespace {

struct PacingCase {
  const char* name;
  int32_t frameCount;
  int32_t windowStart;
  uint32_t now;
  int32_t wait;
};

// Worked cases: frame 2 is due at 2000/60, truncated to 33, and 16 ms have passed, so the wait is
// 17. For the wrapped case, now minus windowStart taken modulo 2^32 is 4+10=14, so the wait is
// 16-14=2.
const PacingCase kPacingCases[] = {
    {"first frame right away", 1, 0, 0, 16},
    {"due time truncated", 7, 0, 0, 116},
    {"second frame after the first slept", 2, 0, 16, 17},
    {"last frame of a window", 60, 500, 1400, 100},
    {"exactly due", 3, 0, 50, 0},
    {"late frame", 3, 0, 80, -30},
    {"clock wrapped since the window began", 1, -10, 4, 2},
};

TEST(PacingWait, KeepsFrameKOfAWindowAtKTimes1000Over60) {
  for (const PacingCase& c : kPacingCases) {
    EXPECT_EQ(pacingWait(c.frameCount, c.windowStart, c.now), c.wait) << c.name;
  }
}

TEST(CountFrame, FirstFrameStartsTheWindowAndTheSixtyFirstMeasuresIt) {
  FrameRateMeter meter;
  countFrame(meter, 5000);
  EXPECT_EQ(meter.frameCount, 1);
  EXPECT_EQ(meter.windowStart, 5000);

  for (int32_t frame = 2; frame <= 60; ++frame) countFrame(meter, 5000 + frame * 16);
  EXPECT_EQ(meter.frameCount, 60);
  EXPECT_EQ(meter.windowStart, 5000);
  // No rate is stored until a window of 60 frames is complete.
  EXPECT_EQ(meter.measuredRate, 0.0f);

  // 60 frames over 6200-5000=1200 ms gives 60*1000/1200=50.
  countFrame(meter, 6200);
  EXPECT_EQ(meter.frameCount, 1);
  EXPECT_EQ(meter.windowStart, 6200);
  EXPECT_FLOAT_EQ(meter.measuredRate, 50.0f);
}

TEST(CountFrame, ElapsedTimeIsDividedInFloatingPoint) {
  FrameRateMeter meter{60, 0, 0.0f};
  countFrame(meter, 1001);
  // 60000/1001 is about 59.94, where integer division would give 59.
  EXPECT_FLOAT_EQ(meter.measuredRate, static_cast<float>(60000.0 / 1001.0));
}

}  // namespace
