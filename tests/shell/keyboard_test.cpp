#include "app/keyboard.h"

#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

namespace {

using KeyboardTest = ShellTest;

TEST_F(KeyboardTest, HeldKeyCountsUpActsOnceAndRepeatsAfterTwentyFrames) {
  for (int32_t frame = 1; frame <= 25; ++frame) {
    pollFrame({keycode::kLeft});
    const bool repeats = frame == 1 || frame == 21 || frame == 23 || frame == 25;
    EXPECT_EQ(keyHoldCount[keycode::kLeft], frame);
    EXPECT_EQ(isKeyPressed(keycode::kLeft), frame == 1) << "frame " << frame;
    EXPECT_EQ(isKeyRepeating(keycode::kLeft), repeats) << "frame " << frame;
  }
  EXPECT_EQ(keyHoldCount[keycode::kRight], 0);
}

TEST_F(KeyboardTest, ReleaseForOneFrameStartsTheCountAgain) {
  pollFrame({keycode::kDown});
  pollFrame({keycode::kDown});
  pollFrame({});
  EXPECT_EQ(keyHoldCount[keycode::kDown], 0);
  EXPECT_FALSE(isKeyPressed(keycode::kDown));
  EXPECT_FALSE(isKeyRepeating(keycode::kDown));

  pollFrame({keycode::kDown});
  EXPECT_EQ(keyHoldCount[keycode::kDown], 1);
  EXPECT_TRUE(isKeyPressed(keycode::kDown));
}

TEST_F(KeyboardTest, EveryScanCodeFromZeroTo255IsCounted) {
  pollFrame({0, 255});
  pollFrame({0, 255});
  EXPECT_EQ(keyHoldCount[0], 2);
  EXPECT_EQ(keyHoldCount[255], 2);
  EXPECT_EQ(keyHoldCount[1], 0);
  EXPECT_EQ(keyHoldCount[254], 0);
}

}  // namespace
