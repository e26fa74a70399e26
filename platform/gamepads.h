#pragma once

#include <SDL_gamecontroller.h>

#include <cstdint>
#include <vector>

#include "platform/kit.h"

// The gamepads that SDL's game-controller database knows, opened as SDL
// reports them plugged in (those present at start included) and closed as
// they are pulled out.
class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  void plugged(int32_t deviceIndex);
  void pulled(SDL_JoystickID instance);
  void closeAll();

  // Marks the keys that any open pad holds down (see addPadKeys).
  void addHeldKeys(uint8_t (&keys)[kKeyCount]) const;

 private:
  std::vector<SDL_GameController*> pads_;
};
