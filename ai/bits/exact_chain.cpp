#include "ai/bits/exact_chain.h"

#include "ai/bits/bit_chain.h"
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

Bits allOf(const std::array<Bits, kColourCount>& groups) {
  return groups[0] | groups[1] | groups[2] | groups[3];
}

// False when nothing is left to fall, so that no further link can form.
bool eraseWithOjama(BitGrid& grid, Bits vanishing) {
  const Bits kept = ~vanishing;
  for (Bits& colour : grid.colours) colour &= kept;
  grid.ojama &= ~(sideNeighbours(vanishing) & kGroupRows);
  if (!hasFloatingCells(occupiedCells(grid))) return false;
  settleColumns(grid);
  return true;
}

}  // namespace

bool hasVanishingGroup(const BitGrid& grid) {
  return static_cast<bool>(allOf(vanishingGroups(grid)));
}

ChainOutcome resolveChain(BitGrid& grid, int32_t firstLink) {
  ChainOutcome outcome;
  for (int32_t link = firstLink;; ++link) {
    const std::array<Bits, kColourCount> groups = vanishingGroups(grid);
    const Bits vanishing = allOf(groups);
    if (!vanishing) return outcome;
    LinkScore score;
    for (const Bits colour : groups) scoreColour(colour, score);
    outcome.points += linkPoints(link, score);
    ++outcome.links;
    if (!eraseWithOjama(grid, vanishing)) return outcome;
  }
}

ChainOutcome resolveChainFrom(BitGrid& grid, Bits group) {
  const int32_t cells = countCells(group);
  const ChainOutcome first{1, linkPoints(1, {cells, groupBonus(cells), 1})};
  if (!eraseWithOjama(grid, group)) return first;
  const ChainOutcome rest = resolveChain(grid, 2);
  return {first.links + rest.links, first.points + rest.points};
}

int32_t chainLinks(BitGrid& grid) {
  int32_t links = 0;
  for (;;) {
    const Bits vanishing = allOf(vanishingGroups(grid));
    if (!vanishing) return links;
    ++links;
    if (!eraseWithOjama(grid, vanishing)) return links;
  }
}

TAMADROP_SEARCH_END
