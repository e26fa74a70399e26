#include "ai/chain/chain_planner.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "ai/bits/exact_chain.h"
#include "ai/chain/chain_evaluation.h"
#include "ai/chain/chain_potential.h"
#include "engine/scoring.h"

TAMADROP_SEARCH_BEGIN

namespace {

constexpr Action kAnyAction{1, 3, 0};  // while its own chain runs, the engine ignores the answer
constexpr int32_t kTargetLinks = 11;
constexpr int32_t kFireValue = 1 << 24;
constexpr int32_t kFireLinkValue = 1000;
constexpr int32_t kFireDelayCost = 300;
constexpr int32_t kWastedLinkCost = 1500;
constexpr int32_t kHarmlessOjama = 6;
constexpr int32_t kCrowdedCells = 62;    // from here on smaller chains are fired
constexpr int32_t kDesperateCells = 66;  // and from here on any chain
constexpr int32_t kLethalOjama = 30;
constexpr int32_t kFewestCrowdedLinks = 6;
constexpr int32_t kCollapseMargin = 3;
constexpr int32_t kAnswerOjamaValue = 10;
// The cost for a first placement none of whose lines outlive a rollout.
constexpr int32_t kLostLineCost = 20000;

Bits deathCell() {
  return cellBit(kDeathColumn, kDeathRow);
}

// A chain is fired once it reaches the target or, on a crowded grid, once
// it is the longest that the grid holds, but only when it outgrows the
// chain with which the other side could answer it by a lethal margin; when
// the grid is nearly full, any chain is better than none.
bool isWorthFiring(int32_t links, int32_t ojama, int32_t cells, int32_t counterOjama,
                   int32_t heldLinks) {
  if (cells >= kDesperateCells) return true;
  const bool outgrows = ojama >= counterOjama + kLethalOjama;
  if (links >= kTargetLinks) return outgrows;
  if (cells < kCrowdedCells) return false;
  return outgrows && links >= std::max(kFewestCrowdedLinks, heldLinks);
}

// The ojama that falls at once, spread as the engine spreads it: whole rows,
// then the rest from the left (where the rest starts depends on the earlier
// drops, which the view does not show).
void dropOjamaRows(BitGrid& grid, std::array<int32_t, kColumns>& heights, int32_t ojama) {
  const int32_t falling = std::min(ojama, kMaxOjamaPerDrop);
  for (int32_t column = 1; column <= kColumns; ++column) {
    const int32_t count = falling / kColumns + (column <= falling % kColumns ? 1 : 0);
    for (int32_t i = 0; i < count && heights[column - 1] < kRows; ++i) {
      grid.ojama |= cellBit(column, ++heights[column - 1]);
    }
  }
}

template <typename Nodes>
void keepBest(Nodes& nodes, int32_t& count, int32_t width) {
  if (count <= width) return;
  std::partial_sort(nodes.begin(), nodes.begin() + width, nodes.begin() + count,
                    [](const auto& a, const auto& b) { return a.value > b.value; });
  count = width;
}

// The pairs that nobody can see yet, drawn by SplitMix64 from a seed that
// the grid and the known pairs give, so that the same view draws the same.
class PairDraws {
 public:
  PairDraws(const BitGrid& grid, const std::array<Pair, 3>& known) {
    for (const Bits colour : grid.colours) mix(colour.lowWord(), colour.highWord());
    mix(grid.ojama.lowWord(), grid.ojama.highWord());
    for (const Pair pair : known)
      mix(static_cast<uint64_t>(pair.axisColour), static_cast<uint64_t>(pair.childColour));
  }

  Pair next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t bits = state_;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    bits ^= bits >> 31;
    return {static_cast<int32_t>(bits % kColourCount) + 1,
            static_cast<int32_t>((bits >> 32) % kColourCount) + 1};
  }

 private:
  void mix(uint64_t low, uint64_t high) {
    state_ = (state_ ^ low) * 0x100000001B3ull;
    state_ = (state_ ^ high) * 0x100000001B3ull;
  }

  uint64_t state_ = 0xCBF29CE484222325ull;
};

}  // namespace

Threat threatOf(const BitGrid& enemy, const MatchSituation& situation) {
  Threat threat{situation.pendingOjama[0] + situation.incomingOjama[0], 1};
  if (!hasVanishingGroup(enemy)) return threat;
  BitGrid rest = enemy;
  const ChainOutcome chain = resolveChain(rest, situation.chainCount[1] + 1);
  const int32_t made = ojamaMade(situation.scoreCarry[1], chain.points);
  threat.ojama += std::max(0, made - situation.pendingOjama[1] - situation.incomingOjama[1]);
  threat.placementsLeft = chain.links + 1;
  return threat;
}

int32_t ChainPlanner::expand(const Node& parent, Pair pair, int32_t depth, const Firing& firing,
                             Layer& into, int32_t count) {
  for (int32_t i = 0; i < kPlacementCount; ++i) {
    const Placement placement = kAllPlacements[i];
    if (repeatsEarlierPlacement(placement, pair) || !isReachable(parent.heights, placement)) {
      continue;
    }
    Node& child = into[count];
    child.grid = parent.grid;
    child.heights = parent.heights;
    if (!dropPair(child.grid, child.heights, pair, placement)) continue;
    child.firstPlacement = depth == 0 ? i : parent.firstPlacement;
    if (!hasVanishingGroup(child.grid)) {
      if (depth + 1 == firing.threat.placementsLeft) {
        dropOjamaRows(child.grid, child.heights, firing.threat.ojama);
      }
      if (occupiedCells(child.grid) & deathCell()) continue;
      const BuildScore score = evaluateBuild(child.grid, child.heights);
      child.value = score.value;
      // With ojama on its way, a bigger answer counts beyond its links.
      if (firing.threat.ojama > kHarmlessOjama) {
        child.value += kAnswerOjamaValue * ojamaMade(0, score.points);
      }
      child.links = score.links;
      ++count;
      continue;
    }
    if (firing_ == ChainFiring::Held) {
      // Kept only as the answer when every placement sets a chain off.
      if (depth == 0 && unpaidPlacement_ < 0) unpaidPlacement_ = i;
      continue;
    }
    const int32_t cells = countCells(occupiedCells(child.grid) & kGroupRows);
    const ChainOutcome chain = resolveChain(child.grid, 1);
    const int32_t ojama = ojamaMade(depth == 0 ? firing.carry : 0, chain.points);
    // Once the ojama falls within the known pairs, any chain fired before
    // it cancels what it can; further off, a chain must cancel all of it.
    const bool answersThreat =
        firing.threat.ojama > kHarmlessOjama && depth < firing.threat.placementsLeft &&
        (ojama >= firing.threat.ojama || firing.threat.placementsLeft <= firing.knownPairs);
    const bool worthFiring =
        isWorthFiring(chain.links, ojama, cells, firing.counterOjama, firing.heldLinks);
    const bool known = depth < firing.knownPairs;
    if ((worthFiring || answersThreat) && !known) {
      // Fired with pairs that were only drawn: as good as a grid that holds
      // the chain, not a plan to fire it.
      int32_t& best = rolloutBest_[child.firstPlacement];
      best = std::max(best, parent.value + kPotentialLinkValue * (chain.links - parent.links));
      continue;
    }
    if (worthFiring || answersThreat) {
      const int32_t value = kFireValue + kFireLinkValue * chain.links - kFireDelayCost * depth;
      if (value > fireValue_) {
        fireValue_ = value;
        firePlacement_ = child.firstPlacement;
      }
      continue;
    }
    if (known && chain.links > unpaidLinks_) {
      unpaidLinks_ = chain.links;
      unpaidPlacement_ = child.firstPlacement;
    }
    child.heights = columnHeights(child.grid);
    const BuildScore score = evaluateBuild(child.grid, child.heights);
    child.value = score.value - kWastedLinkCost * chain.links;
    child.links = score.links;
    ++count;
  }
  return count;
}

bool ChainPlanner::deepen(Pair pair, int32_t depth, const Firing& firing, int32_t& count,
                          int32_t width) {
  keepBest(*layer_, count, width);
  int32_t next = 0;
  for (int32_t i = 0; i < count; ++i) {
    next = expand((*layer_)[i], pair, depth, firing, *nextLayer_, next);
  }
  if (next == 0) return false;
  std::swap(layer_, nextLayer_);
  count = next;
  return true;
}

int32_t ChainPlanner::searchKnownPairs(const Node& root, const AIView& view, const Firing& firing) {
  fireValue_ = INT_MIN;
  firePlacement_ = -1;
  unpaidLinks_ = 0;
  unpaidPlacement_ = -1;
  int32_t count = expand(root, view.ownPairs[0], 0, firing, *layer_, 0);
  for (int32_t depth = 1; depth < firing.knownPairs && count > 0; ++depth) {
    if (!deepen(view.ownPairs[depth], depth, firing, count, kBeamWidth)) break;
  }
  return count;
}

ChainPlanner::Choice ChainPlanner::bestAfterRollouts(const Node& root, const AIView& view,
                                                     const Firing& firing, int32_t leaves) {
  keepBest(*layer_, leaves, kRolloutWidth);
  std::copy_n(layer_->begin(), leaves, rolloutStarts_.begin());
  PlacementValues startLinks;
  startLinks.fill(-1);
  for (int32_t i = 0; i < leaves; ++i) {
    int32_t& links = startLinks[rolloutStarts_[i].firstPlacement];
    links = std::max(links, rolloutStarts_[i].links);
  }
  std::array<int64_t, kPlacementCount> total{};
  PairDraws draws(root.grid, view.ownPairs);
  for (int32_t rollout = 0; rollout < kRollouts; ++rollout) {
    rolloutBest_.fill(INT_MIN);
    for (int32_t i = 0; i < leaves; ++i) {
      int32_t& best = rolloutBest_[rolloutStarts_[i].firstPlacement];
      best = std::max(best, rolloutStarts_[i].value - kLostLineCost);
    }
    std::copy_n(rolloutStarts_.begin(), leaves, layer_->begin());
    int32_t count = leaves;
    for (int32_t drawn = 0; drawn < kRolloutPairs; ++drawn) {
      if (!deepen(draws.next(), firing.knownPairs + drawn, firing, count, kRolloutWidth)) break;
    }
    for (int32_t i = 0; i < count; ++i) {
      int32_t& best = rolloutBest_[(*layer_)[i].firstPlacement];
      best = std::max(best, (*layer_)[i].value);
    }
    for (int32_t p = 0; p < kPlacementCount; ++p) {
      if (startLinks[p] >= 0) total[p] += rolloutBest_[p];
    }
  }
  Choice choice{-1, 0};
  for (int32_t p = 0; p < kPlacementCount; ++p) {
    if (startLinks[p] >= 0 && (choice.placement < 0 || total[p] > total[choice.placement])) {
      choice = {p, startLinks[p]};
    }
  }
  return choice;
}

Action ChainPlanner::plan(const AIView& view, const MatchSituation& situation) {
  Node root;
  root.grid = bitGridFromField(view.ownField);
  if (situation.chainCount[0] > 0 || hasVanishingGroup(root.grid)) return kAnyAction;
  root.heights = columnHeights(root.grid);
  root.value = 0;
  root.links = 0;
  root.firstPlacement = -1;

  const BitGrid enemy = bitGridFromField(view.enemyField);
  const int32_t counterPoints = triggeredPoints(enemy, columnHeights(enemy));
  const Firing firing{ojamaMade(situation.scoreCarry[1], counterPoints), situation.scoreCarry[0],
                      threatOf(enemy, situation), chainPotential(root.grid, root.heights).links,
                      static_cast<int32_t>(view.ownPairs.size())};
  const int32_t leaves = searchKnownPairs(root, view, firing);
  int32_t placement = firePlacement_;
  if (placement < 0 && leaves > 0) {
    const Choice built = bestAfterRollouts(root, view, firing, leaves);
    placement = built.placement;
    // When every line that builds on loses most of the chain, the chain is
    // fired while it is still there.
    if (firing_ == ChainFiring::WhenItPays && unpaidLinks_ >= built.links + kCollapseMargin) {
      placement = unpaidPlacement_;
    }
  }
  if (placement < 0) placement = unpaidPlacement_;
  if (placement < 0) return kAnyAction;
  const Placement answer = kAllPlacements[placement];
  return {1, answer.column, answer.rotation};
}

namespace {

std::unique_ptr<ChainSearch> makeChainPlanner(ChainFiring firing) {
  return std::make_unique<ChainPlanner>(firing);
}

}  // namespace

TAMADROP_SEARCH_END

const ChainEntryPoints ChainEntryPoints::TAMADROP_THIS_BUILD{&makeChainPlanner};
