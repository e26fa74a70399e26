/*
 * Keeps the open SDL game controllers in a list: plugged opens one by device index, pulled closes
 * one by joystick instance id, and addHeldKeys reads every open pad's buttons and left stick into
 * the kit's key array.
 */
#include "platform/gamepads.h"

#include <algorithm>
#include <cstdio>

#include "platform/gamepad_keys.h"

namespace {

// A fresh snapshot is read from SDL on each call; nothing is cached between frames.
PadState stateOf(SDL_GameController* pad) {
  PadState state;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    state.buttons.set(button, SDL_GameControllerGetButton(
                                  pad, static_cast<SDL_GameControllerButton>(button)) != 0);
  }
  state.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
  state.stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
  return state;
}

}  // namespace

Gamepads::~Gamepads() {
  closeAll();
}

void Gamepads::plugged(int32_t deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) {
    std::fprintf(stderr, "error: cannot open gamepad %d: %s\n", deviceIndex, SDL_GetError());
    return;
  }
  pads_.push_back(pad);
}

void Gamepads::pulled(SDL_JoystickID instance) {
  // The removal event carries an instance id, not the device index used to open the pad, so each
  // open pad is matched through its joystick.
  auto gone = std::find_if(pads_.begin(), pads_.end(), [instance](SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance;
  });
  if (gone == pads_.end()) return;
  SDL_GameControllerClose(*gone);
  pads_.erase(gone);
}

void Gamepads::closeAll() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
}

void Gamepads::addHeldKeys(uint8_t (&keys)[kKeyCount]) const {
  for (SDL_GameController* pad : pads_) addPadKeys(stateOf(pad), keys);
}
