#pragma once

#include <array>
#include <cstdint>

#include "engine/game_core.h"

// The most links of one chain that each player has resolved, watched turn by
// turn.
struct LongestChains {
  std::array<int32_t, 2> links{};

  // Call with the position before each turn that is then resolved. The engine
  // clears a chain's count in the turn of its last link, so no position after
  // a turn shows the whole chain; a player that is chaining before the turn
  // resolves its next link in it.
  void noteTurnAhead(const GameCore& before);
};
