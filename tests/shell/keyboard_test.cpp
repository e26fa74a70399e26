/*
 * Checks the per-frame key counting that pollFrame drives through the ShellTest fixture.
 * keyHoldCount[code] is the number of consecutive frames a key has been held, and it drops to 0
 * after any frame without the key. isKeyPressed holds only on the first held frame, while
 * isKeyRepeating holds on that frame and every second frame from the 21st. Pad buttons and stick
 * directions read through the kit count as their keys and merge with the keyboard, so one hold can
 * span both.
 */
#include "shell/keyboard.h"

#include <gtest/gtest.h>

#include "tests/support/shell_fixture.h"

namespace {

using KeyboardTest = ShellTest;

TEST_F(KeyboardTest, HeldKeyCountsUpActsOnceAndRepeatsAfterTwentyFrames) {
  for (int32_t frame = 1; frame <= 25; ++frame) {
    pollFrame({keycode::kLeft});
    // Frames 22 and 24 do not repeat: after the 20-frame delay, repeats come every second frame.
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
  // Both ends of the 0 to 255 range are counted, and their neighbours stay at 0.
  pollFrame({0, 255});
  pollFrame({0, 255});
  EXPECT_EQ(keyHoldCount[0], 2);
  EXPECT_EQ(keyHoldCount[255], 2);
  EXPECT_EQ(keyHoldCount[1], 0);
  EXPECT_EQ(keyHoldCount[254], 0);
}

PadState padHolding(SDL_GameControllerButton button) {
  PadState pad;
  pad.buttons.set(button);
  return pad;
}

// Frames 1 to 9: the Left key on frames 1 to 6, the pad's D-pad left on
// frames 4 to 9, as the two overlap in a player's hands.
struct OverlapCase {
  const char* name;
  PadState pad;
};

TEST_F(KeyboardTest, KeyAndPadHoldingTheSameKeyCountOnceAcrossTheHandOver) {
  PadState stick;
  stick.stickX = -32768;
  const OverlapCase cases[] = {{"D-pad", padHolding(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
                               {"stick", stick}};
  for (const OverlapCase& overlap : cases) {
    SCOPED_TRACE(overlap.name);
    // kit.frame() keeps counting across both cases, so the pad is scheduled relative to the next
    // poll: held from poll 4, released from poll 10.
    const int32_t first = kit.frame() + 1;
    kit.holdPad(first + 3, overlap.pad);
    kit.holdPad(first + 9, PadState{});
    for (int32_t frame = 1; frame <= 10; ++frame) {
      pollFrame(frame <= 6 ? std::set<int32_t>{keycode::kLeft} : std::set<int32_t>{});
      // The count climbs from 1 to 9 without a gap and isKeyPressed fires only on frame 1, so
      // handing over from key to pad starts no new press.
      EXPECT_EQ(keyHoldCount[keycode::kLeft], frame <= 9 ? frame : 0) << "frame " << frame;
      EXPECT_EQ(isKeyPressed(keycode::kLeft), frame == 1) << "frame " << frame;
    }
  }
}

TEST_F(KeyboardTest, PadButtonHeldAloneActsAsItsKeyAndAStickNearTheMiddleHoldsNothing) {
  PadState pad = padHolding(SDL_CONTROLLER_BUTTON_A);
  // One below kStickThreshold still counts as the stick's middle, so Down is not held.
  pad.stickY = kStickThreshold - 1;
  kit.holdPad(1, pad);
  kit.holdPad(3, PadState{});
  pollFrame({});
  pollFrame({});
  // Pad button A counts as the X key.
  EXPECT_EQ(keyHoldCount[keycode::kX], 2);
  EXPECT_EQ(keyHoldCount[keycode::kDown], 0);
  pollFrame({});
  EXPECT_EQ(keyHoldCount[keycode::kX], 0);
}

}  // namespace
