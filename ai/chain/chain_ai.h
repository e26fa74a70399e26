#pragma once

#include <memory>

#include "ai/chain/chain_search.h"
#include "ai/zeru_ai.h"
#include "engine/game_core.h"

// Builds one large chain on purpose and fires it when it is big enough, when
// the other side's chain must be answered, or when its own field runs out of
// room. Deterministic: the same view and counters give the same answer, on
// either path of the search. With its firing held it only builds.
class ChainAI : public ZeruAI {
 public:
  explicit ChainAI(ChainFiring firing = ChainFiring::WhenItPays);
  ~ChainAI() override;
  ChainAI(const ChainAI&) = delete;
  ChainAI& operator=(const ChainAI&) = delete;

  // Without the counters it assumes that no ojama is on its way.
  Action think(const AIView& view) override;
  Action thinkSeeing(const AIView& view, const MatchSituation& situation) override;

 private:
  std::unique_ptr<ChainSearch> planner_;  // the search's buffers, made once, on the path
                                          // that searchPath() names
};
