#pragma once

#include "engine/game_core.h"
#include "local/zeru_ai.h"

class ChainPlanner {
 public:
  Action plan(const AIView& view, const MatchSituation& situation);
};
