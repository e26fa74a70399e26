/*
 * Wraps an SDL virtual joystick of game-controller type so that tests can press buttons and move
 * axes. plug must succeed before setButton and setAxis are called, since both act on the opened
 * joystick.
 */
#include "tests/support/virtual_pad.h"

bool VirtualPad::plug() {
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  if (index < 0) return false;
  joystick_ = SDL_JoystickOpen(index);
  return joystick_ != nullptr;
}

void VirtualPad::pull() {
  const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  // Detaching takes a device index, so the device whose instance id matches the closed joystick is
  // searched for.
  for (int device = 0; device < SDL_NumJoysticks(); ++device) {
    if (SDL_JoystickGetDeviceInstanceID(device) == instance) SDL_JoystickDetachVirtual(device);
  }
}

void VirtualPad::setButton(SDL_GameControllerButton button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::setAxis(SDL_GameControllerAxis axis, int16_t value) {
  SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}
