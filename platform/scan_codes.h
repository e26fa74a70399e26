#pragma once

#include <SDL_scancode.h>

#include <cstdint>

// The kit's key number (the DirectInput scan code) of an SDL key, or 0 for a
// key that has none.
int32_t kitKeyCode(SDL_Scancode scancode);
