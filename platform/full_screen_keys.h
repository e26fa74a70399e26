#pragma once

#include <SDL_keyboard.h>

#include <set>

// F11 and Alt+Enter switch between the window and full screen, and the game
// never sees them: such a key counts as up from the press that switches until
// it is released, even when Alt is let go first.
class FullScreenKeys {
 public:
  // A key went down; true when this press asks for the switch.
  bool keyDown(SDL_Scancode key, SDL_Keymod modifiers, bool repeat);
  void keyUp(SDL_Scancode key);
  bool withheld(SDL_Scancode key) const;

 private:
  std::set<SDL_Scancode> withheld_;
};
