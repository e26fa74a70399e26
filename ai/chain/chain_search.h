#pragma once

#include <memory>

#include "ai/zeru_ai.h"
#include "engine/game_core.h"

// Whether the planner may set off its chain. Held: it only builds, as the
// build yardstick measures it; it fires only when no placement avoids it.
enum class ChainFiring { WhenItPays, Held };

// The planner as ChainAI holds it, whichever build of the search it runs on.
class ChainSearch {
 public:
  virtual ~ChainSearch() = default;
  virtual Action plan(const AIView& view, const MatchSituation& situation) = 0;
};

// ChainAI's search as code outside it calls it, one table per build
// (ai/bits/search_path.h).
struct ChainEntryPoints {
  std::unique_ptr<ChainSearch> (*makePlanner)(ChainFiring firing);

  static const ChainEntryPoints kPortable;
  static const ChainEntryPoints kFast;
};
