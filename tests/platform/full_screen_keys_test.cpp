/*
 * Checks FullScreenKeys, which decides from a key press, its modifiers and a repeat flag whether
 * to switch full screen, and then withholds the switching key until it is released. The tests
 * follow the order keyDown, withheld, keyUp, and each loop case builds a fresh object so that no
 * held state carries between presses.
 */
#include "platform/full_screen_keys.h"

#include <gtest/gtest.h>

namespace {

struct PressCase {
  const char* name;
  SDL_Scancode key;
  SDL_Keymod modifiers;
  bool switches;
};

const PressCase kPresses[] = {
    {"F11", SDL_SCANCODE_F11, KMOD_NONE, true},
    {"F11 with Shift", SDL_SCANCODE_F11, KMOD_LSHIFT, true},
    {"left Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, true},
    {"right Alt+Enter", SDL_SCANCODE_RETURN, KMOD_RALT, true},
    {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_LALT, true},
    {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, false},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, KMOD_LCTRL, false},
    {"F10", SDL_SCANCODE_F10, KMOD_NONE, false},
    {"Alt+X", SDL_SCANCODE_X, KMOD_LALT, false},
};

TEST(FullScreenKeysTest, OnlyF11AndAltEnterSwitchAndAreWithheldUntilReleased) {
  // Every case ends with keyUp, and withheld must then be false even for presses that never
  // switched.
  for (const PressCase& press : kPresses) {
    SCOPED_TRACE(press.name);
    FullScreenKeys keys;
    EXPECT_EQ(keys.keyDown(press.key, press.modifiers, false), press.switches);
    EXPECT_EQ(keys.withheld(press.key), press.switches);
    keys.keyUp(press.key);
    EXPECT_FALSE(keys.withheld(press.key));
  }
}

// Letting go of Alt first does not free Enter. A repeat of Enter without Alt neither switches nor
// releases it; only Enter's own keyUp does, after which a new Enter press passes through.
TEST(FullScreenKeysTest, EnterStaysWithheldWhenAltIsLetGoFirst) {
  FullScreenKeys keys;
  ASSERT_TRUE(keys.keyDown(SDL_SCANCODE_RETURN, KMOD_LALT, false));
  keys.keyUp(SDL_SCANCODE_LALT);
  EXPECT_FALSE(keys.keyDown(SDL_SCANCODE_RETURN, KMOD_NONE, true));
  EXPECT_TRUE(keys.withheld(SDL_SCANCODE_RETURN));
  EXPECT_FALSE(keys.withheld(SDL_SCANCODE_LALT));

  keys.keyUp(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(keys.keyDown(SDL_SCANCODE_RETURN, KMOD_NONE, false));
  EXPECT_FALSE(keys.withheld(SDL_SCANCODE_RETURN));
}

// A repeat (third argument true) of a key that is already withheld returns false, so holding F11
// down switches only once.
TEST(FullScreenKeysTest, AHeldKeyRepeatingSwitchesOnce) {
  FullScreenKeys keys;
  EXPECT_TRUE(keys.keyDown(SDL_SCANCODE_F11, KMOD_NONE, false));
  EXPECT_FALSE(keys.keyDown(SDL_SCANCODE_F11, KMOD_NONE, true));
  EXPECT_TRUE(keys.withheld(SDL_SCANCODE_F11));
  // Enter already down when Alt joins it chooses, as it did before Alt.
  EXPECT_FALSE(keys.keyDown(SDL_SCANCODE_RETURN, KMOD_LALT, true));
  EXPECT_FALSE(keys.withheld(SDL_SCANCODE_RETURN));
}

}  // namespace
