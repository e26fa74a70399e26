/*
 * Sets up the players' steering controls and the scene's match; controls return to their start
 * after each turn and at a restart, and names change only through setControlName.
 */
#include "engine/game_state.h"

#include <algorithm>
#include <cstring>

#include "engine/match_media.h"

void resetControl(PlayerControl& control) {
  control.column = 3;
  control.row = 12;
  control.rotation = 0;
  control.flag = -1;
  control.quickTurnArmed = false;
}

void setControlName(PlayerControl& control, std::string_view name) {
  // Text after an embedded zero byte is dropped before the 64-byte cut.
  name = name.substr(0, name.find('\0'));
  const size_t length = std::min<size_t>(name.size(), kNameCapacity);
  std::memcpy(control.name, name.data(), length);
  control.name[length] = '\0';
}

void setControlAction(PlayerControl& control, const Action& action) {
  control.flag = action.flag;
  control.column = action.column;
  control.rotation = action.rotation;
}

GameState::GameState() {
  if (MatchMedia* media = attachedMatchMedia()) media->loadMatchAssets();
}

void restartMatch(GameState& game) {
  resetMatch(game.core);
  for (PlayerControl& control : game.controls) resetControl(control);
}
