#pragma once

#include <cstdint>
#include <string_view>

#include "ai/longest_chains.h"
#include "ai/zeru_ai.h"
#include "engine/game_state.h"

// A match of two computer opponents, run turn by turn without a window.

// A fresh match on `table` with both controls reset and the two names set;
// the OjamaTable stays as it is.
void startComputerMatch(GameState& game, const NextTable& table, std::string_view name1,
                        std::string_view name2);

// Both opponents are asked from the position before the turn, also while their
// own chain runs (the engine then ignores the answer); the answers go into the
// controls and the turn is stepped.
void playComputerTurn(GameState& game, ZeruAI& first, ZeruAI& second);

// Plays turns until a player has lost or the match has `maxTurns` turns, and
// returns each player's longest chain of the match.
LongestChains playComputerMatch(GameState& game, ZeruAI& first, ZeruAI& second, int32_t maxTurns);
