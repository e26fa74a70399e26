/*
 * Finds groups of four or more same-coloured cells within kGroupRows and plays a chain out on a
 * BitGrid. Each link removes every such group at once, clears the ojama beside them, lets the
 * columns settle, and looks again until nothing vanishes. resolveChain also scores each link from
 * its chain power, group bonuses and colour bonus; chainLinks only counts the links.
 */
#include "local/exact_chain.h"

#include "engine/scoring.h"

namespace {

constexpr int32_t kVanishSize = 4;

// Cells of one colour with a neighbour of the same colour: the only ones
// that can lie in a group of four.
Bits linkedCells(Bits cells) {
  return cells & sideNeighbours(cells);
}

struct LinkScore {
  int32_t cells = 0;
  int32_t groupBonuses = 0;
  int32_t colours = 0;
};

// The cells of every group of four or more, over all colours; `score`, when
// given, gains their count and bonuses.
Bits vanishingCells(const BitGrid& grid, LinkScore* score) {
  Bits vanishing;
  for (int32_t k = 0; k < kColourCount; ++k) {
    const Bits cells = grid.colours[k] & kGroupRows;
    Bits unseen = linkedCells(cells);
    // Fewer than four cells with a same-coloured neighbour cannot form any group, so the colour is
    // skipped without tracing.
    if (countCells(unseen) < kVanishSize) continue;
    bool colourVanishes = false;
    while (unseen) {
      // A group grows through all cells of the colour, seeded from the lowest cell not yet traced.
      const Bits group = connectedWithin(lowestCell(unseen), cells);
      unseen &= ~group;
      const int32_t size = countCells(group);
      // A small group's cells are already removed from unseen, so it is never traced twice.
      if (size < kVanishSize) continue;
      vanishing |= group;
      colourVanishes = true;
      if (score != nullptr) {
        score->cells += size;
        score->groupBonuses += groupBonus(size);
      }
    }
    // A colour counts once for the colour bonus however many of its groups vanish.
    if (score != nullptr && colourVanishes) ++score->colours;
  }
  return vanishing;
}

void eraseWithOjama(BitGrid& grid, Bits vanishing) {
  const Bits kept = ~vanishing;
  for (Bits& colour : grid.colours) colour &= kept;
  // Ojama vanish when they touch a vanishing cell inside kGroupRows; this happens before settling,
  // while the neighbours are still in place.
  grid.ojama &= ~(sideNeighbours(vanishing) & kGroupRows);
  settleColumns(grid);
}

}  // namespace

bool hasVanishingGroup(const BitGrid& grid) {
  for (int32_t k = 0; k < kColourCount; ++k) {
    const Bits cells = grid.colours[k] & kGroupRows;
    Bits unseen = linkedCells(cells);
    if (countCells(unseen) < kVanishSize) continue;
    while (unseen) {
      const Bits group = connectedWithin(lowestCell(unseen), cells);
      if (countCells(group) >= kVanishSize) return true;
      unseen &= ~group;
    }
  }
  return false;
}

ChainOutcome resolveChain(BitGrid& grid, int32_t firstLink) {
  ChainOutcome outcome;
  // Numbering starts at firstLink so a chain already under way keeps its chain power; a fresh
  // chain passes 1.
  for (int32_t link = firstLink;; ++link) {
    LinkScore score;
    const Bits vanishing = vanishingCells(grid, &score);
    // A grid with no group returns zero links and zero points, leaving the grid untouched.
    if (!vanishing) return outcome;
    const int32_t multiplier = chainPower(link) + score.groupBonuses + colourBonus(score.colours);
    outcome.points += chainStepPoints(multiplier, score.cells);
    ++outcome.links;
    // The grid is left settled after the last link, in its state when the chain ends.
    eraseWithOjama(grid, vanishing);
  }
}

int32_t chainLinks(BitGrid& grid) {
  int32_t links = 0;
  for (;;) {
    const Bits vanishing = vanishingCells(grid, nullptr);
    if (!vanishing) return links;
    ++links;
    eraseWithOjama(grid, vanishing);
  }
}
