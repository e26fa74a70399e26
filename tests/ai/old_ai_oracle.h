#pragma once

#include <cstdint>
#include <vector>

#include "engine/game_core.h"
#include "local/zeru_ai.h"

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
