#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/zeru_ai.h"

// The computer opponents that can be chosen by name, in the order messages
// list them.
std::vector<std::string_view> opponentNames();
bool isOpponentName(std::string_view name);
// The names as a message lists them: "OldAI, TeikeiAI, ChainAI or random".
std::string opponentNameList();

// The opponent with exactly this name, or nothing for any other name. Only
// "random" uses the seed and the player number (1 or 2) of its side.
std::unique_ptr<ZeruAI> createOpponent(std::string_view name, uint32_t seed, int32_t playerNumber);
