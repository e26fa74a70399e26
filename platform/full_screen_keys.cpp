/*
 * Decides which presses switch full screen and remembers each such key until it is released, so
 * that keyState can hide it from the game meanwhile.
 */
#include "platform/full_screen_keys.h"

namespace {

bool isSwitch(SDL_Scancode key, SDL_Keymod modifiers) {
  if (key == SDL_SCANCODE_F11) return true;
  const bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
  return enter && (modifiers & KMOD_ALT) != 0;
}

}  // namespace

bool FullScreenKeys::keyDown(SDL_Scancode key, SDL_Keymod modifiers, bool repeat) {
  // Key repeats are ignored, so holding F11 switches only once.
  if (repeat || !isSwitch(key, modifiers)) return false;
  withheld_.insert(key);
  return true;
}

void FullScreenKeys::keyUp(SDL_Scancode key) {
  withheld_.erase(key);
}

bool FullScreenKeys::withheld(SDL_Scancode key) const {
  return withheld_.count(key) != 0;
}
