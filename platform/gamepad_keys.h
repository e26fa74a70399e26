#pragma once

#include <SDL_gamecontroller.h>

#include <bitset>
#include <cstdint>

#include "platform/kit.h"

// What one gamepad holds: its buttons by SDL's button number, and where its
// left stick stands on each axis (SDL's range, -32768 to 32767; negative is
// left or up).
struct PadState {
  std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons;
  int16_t stickX = 0;
  int16_t stickY = 0;
};

// How far the left stick must be pushed before it acts as a direction key;
// nearer the middle it holds nothing, so that a stick that does not quite
// centre steers nothing.
constexpr int32_t kStickThreshold = 16000;

// Marks every key that the pad holds down as 1 and leaves the others as they
// are, so that a key held on the keyboard and on a pad is down once.
void addPadKeys(const PadState& pad, uint8_t (&keys)[kKeyCount]);
