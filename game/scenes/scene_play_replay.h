#pragma once

#include <cstdint>

#include "engine/game_core.h"
#include "engine/game_state.h"
#include "shell/scene.h"

// Re-runs a saved match one turn per key press: Right plays the next turn,
// Left goes back one, R back to the start, Escape returns to the replay
// selection. The file's path is the scene parameter. A file that cannot be
// read leaves an empty match in which only Escape acts, with a notice that
// says so drawn over it.
class ScenePlayReplay : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;

  // The Actions as loaded; the engine keeps its own Histories of the turns
  // re-run so far.
  History replayHistory1;
  History replayHistory2;
  GameState game;
  int32_t replayTurn = 0;   // turns re-run, 0 to the length of the loaded Histories
  bool unreadable = false;  // the file could not be read as a replay
};
