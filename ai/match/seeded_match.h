#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/longest_chains.h"
#include "ai/roster/opponent_by_name.h"
#include "engine/game_state.h"

// A match that the same four values always play out the same way, as far as
// its players are built in.
struct SeededMatch {
  std::string player1;  // an opponent name or "cmd:PROGRAM ARGS…"
  std::string player2;
  uint32_t seed;  // draws the NextTable and the random opponents' moves
  int32_t maxTurns;
  ProgramRules rules{};
};

struct PlayedMatch {
  LongestChains chains;
  // Each player's forfeit word ("time", …); empty for a player that did not
  // forfeit.
  std::array<std::string, 2> forfeits;
  // As the players were told: a forfeit's word, "decided", "draw" or
  // "maxturns".
  std::string endReason;
  // Each player's wall time of every think, turn by turn.
  std::array<std::vector<std::chrono::nanoseconds>, 2> thinkTimes;
};

// Plays the match from its start until a player has lost or `maxTurns` turns
// are resolved, with sounds off; the players are named as playerNameOf names
// them.
PlayedMatch playSeededMatch(GameState& game, const SeededMatch& match);
