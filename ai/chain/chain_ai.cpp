#include "ai/chain/chain_ai.h"

#include "ai/bits/search_path.h"
#include "ai/chain/chain_search.h"

ChainAI::ChainAI() : planner_(onSearchPath<ChainEntryPoints>().makePlanner()) {}
ChainAI::~ChainAI() = default;

Action ChainAI::think(const AIView& view) {
  return thinkSeeing(view, MatchSituation{});
}

Action ChainAI::thinkSeeing(const AIView& view, const MatchSituation& situation) {
  return planner_->plan(view, situation);
}
