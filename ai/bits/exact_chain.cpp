#include "ai/bits/exact_chain.h"

#include <array>
#include <limits>

#include "ai/bits/chain_loop.h"
#include "engine/groups.h"
#include "engine/scoring.h"

TAMADROP_SEARCH_BEGIN

namespace {

struct LinkScore {
  int32_t cells = 0;
  int32_t groupBonuses = 0;
  int32_t colours = 0;
};

// The groups of one colour's vanishing cells, counted and scored. Fewer
// cells than two groups need are one group, which needs no search.
void scoreColour(Bits vanishing, LinkScore& score) {
  if (!vanishing) return;
  ++score.colours;
  const int32_t cells = countCells(vanishing);
  if (cells < 2 * kVanishSize) {
    score.cells += cells;
    score.groupBonuses += groupBonus(cells);
    return;
  }
  while (vanishing) {
    const Bits group = connectedWithin(lowestCell(vanishing), vanishing);
    vanishing &= ~group;
    const int32_t size = countCells(group);
    score.cells += size;
    score.groupBonuses += groupBonus(size);
  }
}

int32_t linkPoints(int32_t link, const LinkScore& score) {
  const int32_t multiplier = chainPower(link) + score.groupBonuses + colourBonus(score.colours);
  return chainStepPoints(multiplier, score.cells);
}

// The engine's rules for the chain loop (chain_loop.h): exactly the groups
// vanish, with the ojama beside them in rows 1..12.
struct EngineRules {
  // None: every link empties four cells at least, so the grid runs out first.
  static constexpr int32_t kLastLink = std::numeric_limits<int32_t>::max();
  static constexpr Bits kOjamaRows = kGroupRows;

  void pass(Bits) {}
};

struct EnginePoints : EngineRules {
  Bits vanish(const BitGrid&, const std::array<Bits, kColourCount>& groups, int32_t link) {
    LinkScore score;
    for (const Bits colour : groups) scoreColour(colour, score);
    outcome.points += linkPoints(link, score);
    ++outcome.links;
    return unionOf(groups);
  }

  ChainOutcome outcome;
};

struct LinksOnly : EngineRules {
  Bits vanish(const BitGrid&, const std::array<Bits, kColourCount>& groups, int32_t) {
    ++links;
    return unionOf(groups);
  }

  int32_t links = 0;
};

}  // namespace

bool hasVanishingGroup(const BitGrid& grid) {
  return static_cast<bool>(unionOf(vanishingGroups(grid)));
}

ChainOutcome resolveChain(BitGrid& grid, int32_t firstLink) {
  EnginePoints rules;
  resolveLinks(grid, firstLink, rules);
  return rules.outcome;
}

ChainOutcome resolveChainFrom(BitGrid& grid, Bits group) {
  const int32_t cells = countCells(group);
  EnginePoints rules;
  rules.outcome = {1, linkPoints(1, {cells, groupBonus(cells), 1})};
  if (clearLink(grid, group, rules)) resolveLinks(grid, 2, rules);
  return rules.outcome;
}

int32_t chainLinks(BitGrid& grid) {
  LinksOnly rules;
  resolveLinks(grid, 1, rules);
  return rules.links;
}

TAMADROP_SEARCH_END
