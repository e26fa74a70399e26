#pragma once

#include <cstdint>

#include "ai/zeru_ai.h"
#include "engine/game_core.h"

// How well an opponent builds a chain when nothing disturbs it: it plays
// alone on a seed's pairs (the other side passes, so no ojama comes) until it
// has placed a number of pairs, and then the chain its grid holds is counted.
struct BuildMeasure {
  int32_t links = 0;        // the longest chain that one more placement sets off
  int32_t firedChains = 0;  // chains the opponent set off while it built
  bool toppedOut = false;   // it lost before it had placed every pair
};

BuildMeasure measureBuild(ZeruAI& builder, uint32_t seed, int32_t pairs);

// The longest chain that one more placement of player `playerIndex`, of any
// pair of colours, sets off, as the engine resolves it.
int32_t longestChainOfOnePlacement(const GameCore& core, int32_t playerIndex);
