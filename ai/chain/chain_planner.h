#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"
#include "ai/chain/chain_search.h"
#include "ai/chain/pair_drop.h"
#include "ai/zeru_ai.h"
#include "engine/game_core.h"

TAMADROP_SEARCH_BEGIN

// What the planner must answer: ojama on its way, and how many of its own
// placements remain before that ojama falls.
struct Threat {
  int32_t ojama = 0;
  int32_t placementsLeft = 0;  // including the one being chosen now
};

// The other side's chain in progress and the counters, seen from the
// planner's side.
Threat threatOf(const BitGrid& enemy, const MatchSituation& situation);

// A beam search over the three known pairs, then over pairs drawn at random
// from a seed that the view gives. Each grid on the way is either built on,
// scored by evaluateBuild, or fires its chain when firing pays now. A chain
// that pays within the known pairs is fired; otherwise the answer is the
// first placement whose lines end best, summed over several draws of the
// unknown pairs. The beam's buffers are part of the planner, so a search
// allocates nothing.
class ChainPlanner final : public ChainSearch {
 public:
  static constexpr int32_t kBeamWidth = 40;
  static constexpr int32_t kRolloutWidth = 30;  // lines carried on past the known pairs
  static constexpr int32_t kRolloutPairs = 4;   // drawn pairs per rollout
  static constexpr int32_t kRollouts = 3;
  static_assert(kRolloutWidth <= kBeamWidth, "rollouts deepen lines in the beam's layers");

  explicit ChainPlanner(ChainFiring firing) : firing_(firing) {}

  Action plan(const AIView& view, const MatchSituation& situation) override;

 private:
  struct Node {
    BitGrid grid;
    std::array<int32_t, kColumns> heights;
    int32_t value;
    int32_t links;           // of its chain potential
    int32_t firstPlacement;  // index into kAllPlacements
  };
  using Layer = std::array<Node, kBeamWidth * kPlacementCount>;
  using PlacementValues = std::array<int32_t, kPlacementCount>;

  struct Firing {
    int32_t counterOjama;  // what the other side's best chain could send back now
    int32_t carry;
    Threat threat;
    int32_t heldLinks;  // the longest chain that the grid holds now
    int32_t knownPairs;
  };

  struct Choice {
    int32_t placement;  // index into kAllPlacements, −1 for none
    int32_t links;      // the chain potential of its best line within the known pairs
  };

  // Returns how many lines outlive the known pairs; fills fireValue_ and
  // firePlacement_ when a chain pays within them.
  int32_t searchKnownPairs(const Node& root, const AIView& view, const Firing& firing);
  Choice bestAfterRollouts(const Node& root, const AIView& view, const Firing& firing,
                           int32_t leaves);
  int32_t expand(const Node& parent, Pair pair, int32_t depth, const Firing& firing, Layer& into,
                 int32_t count);
  // Keeps the best `width` lines and places the pair on each; false, with
  // the lines left as they were, when none of them goes on.
  bool deepen(Pair pair, int32_t depth, const Firing& firing, int32_t& count, int32_t width);

  ChainFiring firing_;
  std::array<Layer, 2> layers_;
  Layer* layer_ = &layers_[0];
  Layer* nextLayer_ = &layers_[1];
  std::array<Node, kRolloutWidth> rolloutStarts_;
  int32_t fireValue_ = 0;
  int32_t firePlacement_ = -1;
  // The longest chain within the known pairs that firing does not pay for.
  int32_t unpaidLinks_ = 0;
  int32_t unpaidPlacement_ = -1;
  PlacementValues rolloutBest_{};  // per first placement, in the rollout under way
};

TAMADROP_SEARCH_END
