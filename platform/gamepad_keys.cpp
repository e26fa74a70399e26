#include "platform/gamepad_keys.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

// Buttons by SDL's names, which name each face button by its place on any
// pad: A at the bottom, B right, X left, Y at the top.
constexpr std::array<std::pair<SDL_GameControllerButton, int32_t>, 10> kButtonKeys{{
    {SDL_CONTROLLER_BUTTON_DPAD_UP, keycode::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keycode::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keycode::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keycode::kRight},
    {SDL_CONTROLLER_BUTTON_A, keycode::kX},     // rotate clockwise
    {SDL_CONTROLLER_BUTTON_B, keycode::kZ},     // rotate counter-clockwise
    {SDL_CONTROLLER_BUTTON_X, keycode::kDown},  // place
    {SDL_CONTROLLER_BUTTON_Y, keycode::kP},     // pass
    {SDL_CONTROLLER_BUTTON_START, keycode::kEnter},
    {SDL_CONTROLLER_BUTTON_BACK, keycode::kEscape},
}};

// The stick holds one direction at a time, that of the axis pushed further;
// a tie goes to the sideways one, so that a stick pushed down and aside moves
// the pair rather than places it.
int32_t stickKey(const PadState& pad) {
  const int32_t across = std::abs(static_cast<int32_t>(pad.stickX));
  const int32_t upDown = std::abs(static_cast<int32_t>(pad.stickY));
  if (across < kStickThreshold && upDown < kStickThreshold) return 0;
  if (across >= upDown) return pad.stickX < 0 ? keycode::kLeft : keycode::kRight;
  return pad.stickY < 0 ? keycode::kUp : keycode::kDown;
}

}  // namespace

void addPadKeys(const PadState& pad, uint8_t (&keys)[kKeyCount]) {
  for (const auto& [button, key] : kButtonKeys) {
    if (pad.buttons.test(button)) keys[key] = 1;
  }
  if (const int32_t key = stickKey(pad); key != 0) keys[key] = 1;
}
