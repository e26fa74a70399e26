#pragma once

#include <cstdint>

#include "ai/zeru_ai.h"
#include "engine/game_core.h"

// The match as the player with this index sees it: its own field and next
// three pairs, then the other player's. Copies, so the opponent cannot change
// the match.
AIView makeAIView(const GameCore& core, int32_t playerIndex);
// The counters of the match from the same side.
MatchSituation makeMatchSituation(const GameCore& core, int32_t playerIndex);

// Shows the opponent the match, and its counters, from the side of the player with this index,
// logs its answer as "Action(flag,column,rotation)" and returns it.
Action askOpponent(ZeruAI& opponent, const GameCore& core, int32_t playerIndex);
