/*
 * ChainAI hands every decision to its ChainPlanner; think plans with a default MatchSituation,
 * thinkSeeing with the given one.
 */
#include "local/chain_ai.h"

#include "local/chain_planner.h"

ChainAI::ChainAI() : planner_(std::make_unique<ChainPlanner>()) {}
ChainAI::~ChainAI() = default;

Action ChainAI::think(const AIView& view) {
  return thinkSeeing(view, MatchSituation{});
}

Action ChainAI::thinkSeeing(const AIView& view, const MatchSituation& situation) {
  return planner_->plan(view, situation);
}
