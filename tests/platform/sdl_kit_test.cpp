/*
 * Runs SdlKit against a real SDL window and virtual game controllers, so the fixture tests skip
 * unless DISPLAY is set. The fixture configures and initialises the kit in SetUp and ends it in
 * TearDown. keysAfterFrame handles one frame of messages and then reads the key table, which is
 * how pad input is observed. Drops and quit events are pushed into SDL's own event queue, and pads
 * are plugged, pressed and pulled through VirtualPad.
 */
#include "platform/sdl_kit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/keys_down.h"
#include "tests/support/virtual_pad.h"

namespace {

// Puts a drop event in SDL's queue as the window system would.
void pushDrop(const std::string& path) {
  SDL_Event event{};
  event.type = SDL_DROPFILE;
  // The name is allocated with SDL's allocator because whoever handles an SDL drop event frees its
  // file with SDL_free.
  event.drop.file = SDL_strdup(path.c_str());
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Needs a display; the end-to-end runs provide one with Xvfb.
class SdlKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    // A virtual display has no GPU, and Mesa's software GL leaks at exit.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a window manager the window may never get the focus, without
    // which SDL drops pad presses.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowSettings settings;
    settings.title = "Tamadrop";
    sdl.configure(settings);
    // Starting the joystick subsystem first lets the pad exist before sdl.init, so these tests
    // show that pads present at start are found.
    if (padBeforeStart) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
      ASSERT_TRUE(pad.plug()) << SDL_GetError();
    }
    ASSERT_EQ(sdl.init(), 0);
  }

  void TearDown() override { sdl.end(); }

  // The keys down after the next frame's messages.
  std::vector<int32_t> keysAfterFrame() {
    EXPECT_EQ(sdl.processMessages(), 0);
    return keysDown(sdl);
  }

  bool padBeforeStart = false;
  VirtualPad pad;
  SdlKit sdl;
};

class SdlKitPadAtStartTest : public SdlKitTest {
 protected:
  // Set in the constructor because gtest builds the fixture before it calls SetUp, which reads
  // this flag.
  SdlKitPadAtStartTest() { padBeforeStart = true; }
};

using Keys = std::vector<int32_t>;

// Three frames with 10 ms sleeps mean nowMs must advance by at least 30. Missing image and sound
// files both give -1.
TEST_F(SdlKitTest, RunsFramesOnARealWindow) {
  uint32_t start = sdl.nowMs();
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(sdl.processMessages(), 0);
    ASSERT_EQ(sdl.selectBackBuffer(), 0);
    ASSERT_EQ(sdl.clearScreen(), 0);
    sdl.fillBox(50, 60, 230, 450, makeColour(0, 0, 255));
    sdl.drawText(60, 60, makeColour(255, 255, 255), "リプレイ鑑賞");
    sdl.flip();
    sdl.sleepMs(10);
  }
  EXPECT_GE(sdl.nowMs() - start, 30u);
  uint8_t keys[kKeyCount];
  sdl.keyState(keys);
  EXPECT_EQ(keys[keycode::kEscape], 0);
  EXPECT_FALSE(sdl.closeRequested());
  EXPECT_EQ(sdl.loadImage("no such file.png"), -1);
  EXPECT_EQ(sdl.loadSound("no such file.wav"), -1);
}

// SDL_QUIT only sets closeRequested, which stays set on later frames, while processMessages keeps
// returning 0.
TEST_F(SdlKitTest, QuitIsOnlyRecordedAndTheWindowStays) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(sdl.processMessages(), 0);
  EXPECT_TRUE(sdl.closeRequested());
  EXPECT_EQ(sdl.processMessages(), 0);
  EXPECT_TRUE(sdl.closeRequested());
}

// A drop that arrives before acceptDrops(true) is thrown away. Once drops are accepted, the one
// pushed last, the 300-character path, is taken first, and forgetDropped discards first.rep.
TEST_F(SdlKitTest, DropsAreKeptOnlyWhileAccepted) {
  std::string longPath = "/tmp/" + std::string(300, 'd') + ".rep";
  pushDrop("ignored.rep");
  ASSERT_EQ(sdl.processMessages(), 0);
  EXPECT_EQ(sdl.droppedCount(), 0);

  sdl.acceptDrops(true);
  pushDrop("first.rep");
  pushDrop(longPath);
  ASSERT_EQ(sdl.processMessages(), 0);
  ASSERT_EQ(sdl.droppedCount(), 2);
  std::string path;
  ASSERT_TRUE(sdl.takeDropped(path));
  EXPECT_EQ(path, longPath);
  sdl.forgetDropped();
  EXPECT_FALSE(sdl.takeDropped(path));
}

// The frame right after the plug holds nothing. A then gives X and LEFTY 30000 adds Down. Dropping
// LEFTY to 8000 releases Down, as the test expects, and Start adds Enter. Pulling the pad releases
// Enter even though Start was held.
TEST_F(SdlKitTest, PadPluggedInDuringTheGameHoldsKeysUntilPulledOut) {
  ASSERT_EQ(keysAfterFrame(), Keys{});
  ASSERT_TRUE(pad.plug()) << SDL_GetError();
  ASSERT_EQ(keysAfterFrame(), Keys{});

  pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(keysAfterFrame(), Keys{keycode::kX});
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_EQ(keysAfterFrame(), (Keys{keycode::kX, keycode::kDown}));
  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, 8000);
  pad.setButton(SDL_CONTROLLER_BUTTON_A, false);
  pad.setButton(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(keysAfterFrame(), Keys{keycode::kEnter});

  pad.pull();
  EXPECT_EQ(keysAfterFrame(), Keys{}) << "a pad pulled out with Start held";
}

TEST_F(SdlKitPadAtStartTest, PadPluggedInBeforeTheGameStartsHoldsKeys) {
  pad.setButton(SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_EQ(keysAfterFrame(), Keys{keycode::kEscape});
  pad.setButton(SDL_CONTROLLER_BUTTON_BACK, false);
  EXPECT_EQ(keysAfterFrame(), Keys{});
}

// Keys from both pads combine in one table and are listed in key-code order, not press order.
// Pulling one pad leaves the other's keys held.
TEST_F(SdlKitTest, TwoPadsHoldingKeysTogether) {
  VirtualPad second;
  ASSERT_TRUE(second.plug()) << SDL_GetError();
  ASSERT_TRUE(pad.plug()) << SDL_GetError();
  ASSERT_EQ(keysAfterFrame(), Keys{});

  pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  second.setButton(SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_EQ(keysAfterFrame(), (Keys{keycode::kP, keycode::kLeft}));
  second.pull();
  EXPECT_EQ(keysAfterFrame(), Keys{keycode::kLeft});
}

TEST(SdlKitWithoutDisplayTest, InitFailsWithAMessage) {
  // Runs only without X11 or Wayland. init must return -1 and print the start-up message on
  // stderr, processMessages afterwards returns -1, and end is still called.
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
    GTEST_SKIP() << "a display is there";
  }
  SdlKit sdl;
  ::testing::internal::CaptureStderr();
  int32_t result = sdl.init();
  std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, -1);
  EXPECT_NE(message.find("tamadrop: cannot start SDL video"), std::string::npos) << message;
  EXPECT_EQ(sdl.processMessages(), -1);
  sdl.end();
}

}  // namespace
