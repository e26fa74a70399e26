#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/effect_queue.h"
#include "engine/game_core.h"

constexpr int32_t kNameCapacity = 64;

// The pair a player is steering before the turn is resolved, and its name.
struct PlayerControl {
  int32_t column = 3;
  int32_t row = 12;
  int32_t rotation = 0;
  int32_t flag = -1;
  bool quickTurnArmed = false;
  char name[kNameCapacity + 1] = "-";
};

// Back to column 3, row 12, rotation 0, flag -1, disarmed; the name stays.
void resetControl(PlayerControl& control);
// Stores at most 64 bytes of the name, always zero-terminated.
void setControlName(PlayerControl& control, std::string_view name);
// Sets the control's flag, column and rotation to the Action's.
void setControlAction(PlayerControl& control, const Action& action);

// The match a scene owns. Not copied: code that needs a copy copies `core`.
struct GameState {
  GameCore core;
  std::array<PlayerControl, 2> controls;
  EffectQueue effects;
  bool soundEnabled = true;

  GameState();  // loads the match assets through the attached media
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;
};

// Rewinds to the start of the same match: names and both tables stay.
void restartMatch(GameState& game);
