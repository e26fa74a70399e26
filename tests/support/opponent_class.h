#pragma once

#include <string>

#include "ai/chain/chain_ai.h"
#include "ai/lookahead/old_ai.h"
#include "ai/random_ai.h"
#include "ai/teikei_ai.h"

// The opponent's class by the name that chooses it, "none" for no opponent.
inline std::string classOf(const ZeruAI* opponent) {
  if (opponent == nullptr) return "none";
  if (dynamic_cast<const OldAI*>(opponent) != nullptr) return "OldAI";
  if (dynamic_cast<const TeikeiAI*>(opponent) != nullptr) return "TeikeiAI";
  if (dynamic_cast<const ChainAI*>(opponent) != nullptr) return "ChainAI";
  if (dynamic_cast<const RandomAI*>(opponent) != nullptr) return "random";
  return "another class";
}
