#pragma once

#include <SDL.h>

#include <cstdint>

// A gamepad made by SDL's virtual joystick with every button and axis of the
// game-controller layout, so that SDL reports it plugged in and pulled out
// like a pad its database knows. Needs SDL's joystick subsystem.
class VirtualPad {
 public:
  // False, with SDL's error, when SDL cannot make one.
  bool plug();
  void pull();

  void setButton(SDL_GameControllerButton button, bool down);
  void setAxis(SDL_GameControllerAxis axis, int16_t value);

 private:
  SDL_Joystick* joystick_ = nullptr;
};
