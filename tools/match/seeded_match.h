#pragma once

#include <cstdint>
#include <string>

#include "ai/longest_chains.h"
#include "engine/game_state.h"

// A match that the same four values always play out the same way.
struct SeededMatch {
  std::string player1;  // an opponent name (opponentNames())
  std::string player2;
  uint32_t seed;  // draws the NextTable and the random opponents' moves
  int32_t maxTurns;
};

// Plays the match from its start until a player has lost or `maxTurns` turns
// are resolved, with the opponent names as the player names and sounds off;
// returns each player's longest chain of the match.
LongestChains playSeededMatch(GameState& game, const SeededMatch& match);
