#include "ai/chain/chain_ai.h"

#include "ai/bits/search_path.h"
#include "ai/chain/chain_planner.h"

#if defined(TAMADROP_HAVE_FAST_SEARCH)
// The fast build's entry point; this file belongs to the portable build.
namespace fast_search {
std::unique_ptr<ChainSearch> makeChainPlanner();
}  // namespace fast_search
#endif

namespace {

std::unique_ptr<ChainSearch> plannerForThisMachine() {
#if defined(TAMADROP_HAVE_FAST_SEARCH)
  if (searchPath() == SearchPath::Fast) return fast_search::makeChainPlanner();
#endif
  return portable_search::makeChainPlanner();
}

}  // namespace

ChainAI::ChainAI() : planner_(plannerForThisMachine()) {}
ChainAI::~ChainAI() = default;

Action ChainAI::think(const AIView& view) {
  return thinkSeeing(view, MatchSituation{});
}

Action ChainAI::thinkSeeing(const AIView& view, const MatchSituation& situation) {
  return planner_->plan(view, situation);
}
