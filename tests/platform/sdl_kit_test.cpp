#include "platform/sdl_kit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Puts a drop event in SDL's queue as the window system would.
void pushDrop(const std::string& path) {
  SDL_Event event{};
  event.type = SDL_DROPFILE;
  event.drop.file = SDL_strdup(path.c_str());
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A gamepad as SDL's game-controller database sees a known one: every
// button and axis of the standard layout. Returns its joystick, or nullptr.
SDL_Joystick* plugVirtualPad() {
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

void pullVirtualPad(SDL_Joystick* pad) {
  const int index = SDL_JoystickInstanceID(pad);
  SDL_JoystickClose(pad);
  for (int device = 0; device < SDL_NumJoysticks(); ++device) {
    if (SDL_JoystickGetDeviceInstanceID(device) == index) SDL_JoystickDetachVirtual(device);
  }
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
    if (padBeforeStart) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
      pad = plugVirtualPad();
      ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    ASSERT_EQ(sdl.init(), 0);
  }

  void TearDown() override { sdl.end(); }

  // The keys down after the next frame's messages.
  std::vector<int32_t> keysAfterFrame() {
    EXPECT_EQ(sdl.processMessages(), 0);
    uint8_t keys[kKeyCount];
    sdl.keyState(keys);
    std::vector<int32_t> down;
    for (int32_t key = 0; key < kKeyCount; ++key) {
      if (keys[key] != 0) down.push_back(key);
    }
    return down;
  }

  bool padBeforeStart = false;
  SDL_Joystick* pad = nullptr;
  SdlKit sdl;
};

class SdlKitPadAtStartTest : public SdlKitTest {
 protected:
  SdlKitPadAtStartTest() { padBeforeStart = true; }
};

using Keys = std::vector<int32_t>;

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

TEST_F(SdlKitTest, QuitIsOnlyRecordedAndTheWindowStays) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(sdl.processMessages(), 0);
  EXPECT_TRUE(sdl.closeRequested());
  EXPECT_EQ(sdl.processMessages(), 0);
  EXPECT_TRUE(sdl.closeRequested());
}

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

TEST_F(SdlKitTest, PadPluggedInDuringTheGameHoldsKeysUntilPulledOut) {
  ASSERT_EQ(keysAfterFrame(), Keys{});
  pad = plugVirtualPad();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  ASSERT_EQ(keysAfterFrame(), Keys{});

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(keysAfterFrame(), Keys{keycode::kX});
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_EQ(keysAfterFrame(), (Keys{keycode::kX, keycode::kDown}));
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 8000);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  EXPECT_EQ(keysAfterFrame(), Keys{keycode::kEnter});

  pullVirtualPad(pad);
  EXPECT_EQ(keysAfterFrame(), Keys{}) << "a pad pulled out with Start held";
}

TEST_F(SdlKitPadAtStartTest, PadPluggedInBeforeTheGameStartsHoldsKeys) {
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
  EXPECT_EQ(keysAfterFrame(), Keys{keycode::kEscape});
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 0);
  EXPECT_EQ(keysAfterFrame(), Keys{});
}

TEST_F(SdlKitTest, TwoPadsHoldingKeysTogether) {
  SDL_Joystick* second = plugVirtualPad();
  pad = plugVirtualPad();
  ASSERT_NE(second, nullptr) << SDL_GetError();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  ASSERT_EQ(keysAfterFrame(), Keys{});

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_Y, 1);
  EXPECT_EQ(keysAfterFrame(), (Keys{keycode::kP, keycode::kLeft}));
  pullVirtualPad(second);
  EXPECT_EQ(keysAfterFrame(), Keys{keycode::kLeft});
}

TEST(SdlKitWithoutDisplayTest, InitFailsWithAMessage) {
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
