#pragma once

#include <array>
#include <cstdint>

#include "engine/game_core.h"
#include "local/bit_grid.h"
#include "local/pair_drop.h"
#include "local/zeru_ai.h"

// What the planner must answer: ojama on its way, and how many of its own
// placements remain before that ojama falls.
struct Threat {
  int32_t ojama = 0;
  int32_t placementsLeft = 0;  // including the one being chosen now
};

// The other side's chain in progress and the counters, seen from the
// planner's side.
Threat threatOf(const BitGrid& enemy, const MatchSituation& situation);

// A beam search over the three known pairs. Each grid on the way is either
// built on, scored by evaluateBuild, or fires its chain, when firing pays
// now; the first placement of the best line is the answer. The beam's
// buffers are part of the planner, so a search allocates nothing.
class ChainPlanner {
 public:
  static constexpr int32_t kBeamWidth = 80;

  Action plan(const AIView& view, const MatchSituation& situation);

 private:
  struct Node {
    BitGrid grid;
    std::array<int32_t, kColumns> heights;
    int32_t value;
    int32_t firstPlacement;  // index into kAllPlacements
  };
  using Layer = std::array<Node, kBeamWidth * kPlacementCount>;

  struct Firing {
    int32_t counterOjama;  // what the other side's best chain could send back now
    int32_t carry;
    Threat threat;
    int32_t heldLinks;  // the longest chain that the grid holds now
  };

  int32_t expand(const Node& parent, Pair pair, int32_t depth, const Firing& firing, Layer& into,
                 int32_t count);
  void keepBest(Layer& layer, int32_t& count);

  std::array<Layer, 2> layers_;
  int32_t bestValue_ = 0;
  int32_t bestPlacement_ = -1;
};
