#pragma once

#include <cstdint>
#include <vector>

#include "ai/zeru_ai.h"
#include "engine/game_core.h"

// The search opponent written out plainly, step by step, with nothing done
// for speed. The fast OldAI is checked against it and measured against it.
struct OracleCandidate {
  int32_t score;
  int32_t column;
  int32_t rotation;
};

class OracleOldAI : public ZeruAI {
 public:
  Action think(const AIView& view) override;
};

// The candidate list of the latest think, as sorted by it.
const std::vector<OracleCandidate>& oracleCandidates();

// The chain steps that the other side's field still holds, counted with the
// engine's own gravity and erasure; a chain that reaches 20 steps counts as
// none.
int32_t oracleChainSteps(Field field);
