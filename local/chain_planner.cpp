#include "local/chain_planner.h"

#include <algorithm>
#include <climits>

#include "engine/scoring.h"
#include "local/chain_evaluation.h"
#include "local/chain_potential.h"
#include "local/exact_chain.h"

namespace {

constexpr Action kAnyAction{1, 3, 0};  // while its own chain runs, the engine ignores the answer
constexpr int32_t kTargetLinks = 11;
constexpr int32_t kFireValue = 1 << 24;
constexpr int32_t kFireLinkValue = 1000;
constexpr int32_t kFireDelayCost = 300;
constexpr int32_t kWastedLinkCost = 1500;
constexpr int32_t kHarmlessOjama = 6;
constexpr int32_t kCrowdedCells = 54;    // from here on smaller chains are fired
constexpr int32_t kDesperateCells = 62;  // and from here on any chain
constexpr int32_t kCounterFactor = 2;    // the answer may still grow while the chain runs
constexpr int32_t kLethalOjama = 30;
constexpr int32_t kFewestCrowdedLinks = 6;

Bits deathCell() {
  return cellBit(kDeathColumn, kDeathRow);
}

// A chain is fired once it reaches the target or, on a crowded grid, once
// it is the longest that the grid holds, but only when it clearly outgrows
// the chain with which the other side could answer it; when the grid is
// nearly full, any chain is better than none.
bool isWorthFiring(int32_t links, int32_t ojama, int32_t cells, int32_t counterOjama,
                   int32_t heldLinks) {
  if (cells >= kDesperateCells) return true;
  const bool outgrows = ojama >= kCounterFactor * counterOjama + kLethalOjama;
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
      child.value = evaluateBuild(child.grid, child.heights);
      ++count;
      continue;
    }
    const int32_t cells = countCells(occupiedCells(child.grid) & kGroupRows);
    const ChainOutcome chain = resolveChain(child.grid, 1);
    const int32_t ojama = ojamaMade(depth == 0 ? firing.carry : 0, chain.points);
    // Fired by the placement at which the ojama would fall, any chain
    // cancels what it can; fired earlier, it must cancel all of it.
    const bool answersThreat =
        firing.threat.ojama > kHarmlessOjama && depth < firing.threat.placementsLeft &&
        (ojama >= firing.threat.ojama || depth + 1 == firing.threat.placementsLeft);
    const bool worthFiring =
        isWorthFiring(chain.links, ojama, cells, firing.counterOjama, firing.heldLinks);
    if (worthFiring || answersThreat) {
      const int32_t value = kFireValue + kFireLinkValue * chain.links - kFireDelayCost * depth;
      if (value > bestValue_) {
        bestValue_ = value;
        bestPlacement_ = child.firstPlacement;
      }
      continue;
    }
    child.heights = columnHeights(child.grid);
    child.value = evaluateBuild(child.grid, child.heights) - kWastedLinkCost * chain.links;
    ++count;
  }
  return count;
}

void ChainPlanner::keepBest(Layer& layer, int32_t& count) {
  const auto byValue = [](const Node& a, const Node& b) { return a.value > b.value; };
  if (count > kBeamWidth) {
    std::partial_sort(layer.begin(), layer.begin() + kBeamWidth, layer.begin() + count, byValue);
    count = kBeamWidth;
  }
}

Action ChainPlanner::plan(const AIView& view, const MatchSituation& situation) {
  Node root;
  root.grid = bitGridFromField(view.ownField);
  if (situation.chainCount[0] > 0 || hasVanishingGroup(root.grid)) return kAnyAction;
  root.heights = columnHeights(root.grid);
  root.value = 0;
  root.firstPlacement = -1;

  const BitGrid enemy = bitGridFromField(view.enemyField);
  const int32_t counterPoints = triggeredPoints(enemy, columnHeights(enemy));
  const Firing firing{ojamaMade(situation.scoreCarry[1], counterPoints), situation.scoreCarry[0],
                      threatOf(enemy, situation), chainPotential(root.grid, root.heights).links};
  bestValue_ = INT_MIN;
  bestPlacement_ = -1;
  Layer* layer = &layers_[0];
  Layer* nextLayer = &layers_[1];
  int32_t count = expand(root, view.ownPairs[0], 0, firing, *layer, 0);
  for (int32_t depth = 1; depth < static_cast<int32_t>(view.ownPairs.size()); ++depth) {
    keepBest(*layer, count);
    int32_t nextCount = 0;
    for (int32_t i = 0; i < count; ++i) {
      nextCount = expand((*layer)[i], view.ownPairs[depth], depth, firing, *nextLayer, nextCount);
    }
    if (nextCount == 0) break;
    std::swap(layer, nextLayer);
    count = nextCount;
  }
  for (int32_t i = 0; i < count; ++i) {
    if ((*layer)[i].value > bestValue_) {
      bestValue_ = (*layer)[i].value;
      bestPlacement_ = (*layer)[i].firstPlacement;
    }
  }
  if (bestPlacement_ < 0) return kAnyAction;
  const Placement answer = kAllPlacements[bestPlacement_];
  return {1, answer.column, answer.rotation};
}
