/*
 * Forwards every think to a planner made at construction from the active search build, and think
 * alone passes empty counters.
 */
#include "ai/chain/chain_ai.h"

#include "ai/bits/search_path.h"

ChainAI::ChainAI(ChainFiring firing)
    : planner_(onSearchPath<ChainEntryPoints>().makePlanner(firing)) {}
ChainAI::~ChainAI() = default;

Action ChainAI::think(const AIView& view) {
  return thinkSeeing(view, MatchSituation{});
}

Action ChainAI::thinkSeeing(const AIView& view, const MatchSituation& situation) {
  return planner_->plan(view, situation);
}
