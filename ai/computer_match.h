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
// controls and the turn is stepped. An opponent that forfeits while it is
// asked loses the match there, and the turn is not stepped.
void playComputerTurn(GameState& game, ZeruAI& first, ZeruAI& second);

// Marks every player whose opponent has forfeited as lost; true when one has.
bool loseForfeits(GameCore& core, const ZeruAI& first, const ZeruAI& second);

// Why the match ended: the word of a forfeit, "decided" when one player lost,
// "draw" when both did, "maxturns" while neither has.
std::string_view matchEndReason(const GameCore& core, const ZeruAI& first, const ZeruAI& second);

// Tells both opponents the match is over, each from its own side.
void tellMatchOver(const GameCore& core, ZeruAI& first, ZeruAI& second);

// Plays turns until a player has lost or the match has `maxTurns` turns, tells
// the opponents the result, and returns each player's longest chain of the
// match.
LongestChains playComputerMatch(GameState& game, ZeruAI& first, ZeruAI& second, int32_t maxTurns);
