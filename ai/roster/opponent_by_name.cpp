#include "ai/roster/opponent_by_name.h"

#include <algorithm>

#include "ai/chain/chain_ai.h"
#include "ai/lookahead/old_ai.h"
#include "ai/random_ai.h"
#include "ai/teikei_ai.h"

std::unique_ptr<ZeruAI> createOpponent(std::string_view name, uint32_t seed, int32_t playerNumber) {
  if (name == "OldAI") return std::make_unique<OldAI>();
  if (name == "TeikeiAI") return std::make_unique<TeikeiAI>();
  if (name == "ChainAI") return std::make_unique<ChainAI>();
  if (name == "random") return std::make_unique<RandomAI>(seed, playerNumber);
  return nullptr;
}

bool isOpponentName(std::string_view name) {
  return std::find(kOpponentNames.begin(), kOpponentNames.end(), name) != kOpponentNames.end();
}

std::string opponentNameList() {
  std::string list;
  for (std::size_t i = 0; i < kOpponentNames.size(); ++i) {
    if (i > 0) list += i + 1 == kOpponentNames.size() ? " or " : ", ";
    list += kOpponentNames[i];
  }
  return list;
}
