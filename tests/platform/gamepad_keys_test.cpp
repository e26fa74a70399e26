/*
 * Checks addPadKeys, which turns a PadState of controller buttons and left-stick axes into entries
 * set in a kKeyCount-byte key table. keysOf runs it on a zeroed table and lists the set indices in
 * ascending order, so every expected Keys list is written in key-code order. Each button maps to
 * one key or to none, the stick gives at most one direction once an axis reaches kStickThreshold,
 * and the last test shows that addPadKeys only sets entries and never clears them.
 */
#include "platform/gamepad_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using Keys = std::vector<int32_t>;

Keys keysOf(const PadState& pad) {
  // Zeroed so that only the keys the pad sets show up.
  uint8_t keys[kKeyCount] = {};
  addPadKeys(pad, keys);
  Keys down;
  for (int32_t key = 0; key < kKeyCount; ++key) {
    if (keys[key] != 0) down.push_back(key);
  }
  return down;
}

PadState pressing(SDL_GameControllerButton button) {
  PadState pad;
  pad.buttons.set(button);
  return pad;
}

PadState stickAt(int16_t x, int16_t y) {
  PadState pad;
  pad.stickX = x;
  pad.stickY = y;
  return pad;
}

struct ButtonCase {
  SDL_GameControllerButton button;
  Keys keys;
};

std::ostream& operator<<(std::ostream& out, const ButtonCase& button) {
  return out << SDL_GameControllerGetStringForButton(button.button);
}

class PadButtonTest : public ::testing::TestWithParam<ButtonCase> {};

// Each parameter presses a single button. An empty Keys means the button holds no key, and both
// DPAD_DOWN and X give kDown.
TEST_P(PadButtonTest, HoldsItsKey) {
  EXPECT_EQ(keysOf(pressing(GetParam().button)), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PadButtonTest,
    ::testing::Values(ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_UP, {keycode::kUp}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, {keycode::kDown}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, {keycode::kLeft}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {keycode::kRight}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_A, {keycode::kX}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_B, {keycode::kZ}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_X, {keycode::kDown}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_Y, {keycode::kP}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_START, {keycode::kEnter}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_BACK, {keycode::kEscape}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_GUIDE, {}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
                      ButtonCase{SDL_CONTROLLER_BUTTON_LEFTSTICK, {}}));

struct StickCase {
  const char* name;
  int16_t x;
  int16_t y;
  Keys keys;
};

std::ostream& operator<<(std::ostream& out, const StickCase& stick) {
  return out << stick.name;
}

class PadStickTest : public ::testing::TestWithParam<StickCase> {};

// The expected lists show the rules. The stick's magnitude on an axis must reach kStickThreshold,
// and the threshold itself counts. The axis with the larger magnitude picks the one direction: for
// example (-9000, 30000) gives Down and (-30000, -20000) gives Left. A tie such as (24000, 24000)
// goes to the horizontal axis, and negative y means up.
TEST_P(PadStickTest, HoldsOneDirectionPastTheThreshold) {
  EXPECT_EQ(keysOf(stickAt(GetParam().x, GetParam().y)), GetParam().keys);
}

// One below the threshold. It is used on both axes together to show that two near misses still
// give no key.
constexpr int16_t kJustShort = kStickThreshold - 1;

INSTANTIATE_TEST_SUITE_P(
    Stick, PadStickTest,
    ::testing::Values(StickCase{"centred", 0, 0, {}},
                      StickCase{"just short left", -kJustShort, 0, {}},
                      StickCase{"just short down and right", kJustShort, kJustShort, {}},
                      StickCase{"at the threshold right", kStickThreshold, 0, {keycode::kRight}},
                      StickCase{"all the way left", -32768, 0, {keycode::kLeft}},
                      StickCase{"all the way up", 0, -32768, {keycode::kUp}},
                      StickCase{"all the way down", 0, 32767, {keycode::kDown}},
                      StickCase{"down, a little left", -9000, 30000, {keycode::kDown}},
                      StickCase{"left, a little up", -30000, -20000, {keycode::kLeft}},
                      StickCase{"down and right alike", 24000, 24000, {keycode::kRight}}));

// The table starts with Left and Escape already set. The stick and the D-pad both ask for Left,
// yet the entry stays at 1, and A adds X.
TEST(PadKeysTest, ButtonsAndStickAddToKeysAlreadyDownAndReleaseNone) {
  PadState pad = stickAt(-32768, 0);
  pad.buttons.set(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pad.buttons.set(SDL_CONTROLLER_BUTTON_A);
  uint8_t keys[kKeyCount] = {};
  keys[keycode::kLeft] = 1;
  keys[keycode::kEscape] = 1;

  addPadKeys(pad, keys);

  EXPECT_EQ(keys[keycode::kLeft], 1);
  EXPECT_EQ(keys[keycode::kX], 1);
  EXPECT_EQ(keys[keycode::kEscape], 1);
  // An empty pad leaves everything that was set in place, because addPadKeys only ever sets
  // entries.
  addPadKeys(PadState{}, keys);
  EXPECT_EQ(keys[keycode::kEscape], 1);
}

}  // namespace
