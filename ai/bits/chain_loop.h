#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"

// The one loop that resolves a chain on a bit grid, link by link. The ways
// of resolving it differ in their scoring and in what they record; each is a
// `Rules` type that gives the loop
//   Rules::kLastLink    the link after which the loop stops;
//   Rules::kOjamaRows   the rows in which ojama beside a vanishing cell
//                       vanishes with it;
//   rules.vanish(grid, groups, link)
//                       scores the link whose groups of four or more these
//                       are, and returns every cell that vanishes in it;
//   rules.pass(cells)   hears of the places that vanishing or falling cells
//                       occupy on the way.
// A template parameter, so that each way gets a loop of its own compiled
// with its scoring inlined: these loops run millions of times a think.

TAMADROP_SEARCH_BEGIN

// The cells of each colour that lie in groups of 4 or more (rows 1..12).
inline std::array<Bits, kColourCount> vanishingGroups(const BitGrid& grid) {
  // A group of 4 or more holds a cell with three neighbours of its colour or
  // two side by side cells of one colour with two such neighbours each;
  // anything smaller holds neither. Neighbours of the same colour are found
  // for all colours at once.
  std::array<Bits, kColourCount> cells;
  Bits up;     // the cell above has the same colour
  Bits right;  // the cell to the right has the same colour
  for (int32_t k = 0; k < kColourCount; ++k) {
    cells[k] = grid.colours[k] & kGroupRows;
    up |= cells[k] & oneRowDown(cells[k]);
    right |= cells[k] & oneColumnLeft(cells[k]);
  }
  const Bits down = oneRowUp(up);
  const Bits left = oneColumnRight(right);
  const Bits vertical = up & down;
  const Bits horizontal = left & right;
  const Bits anyVertical = up | down;
  const Bits anyHorizontal = left | right;
  const Bits three = (vertical & anyHorizontal) | (horizontal & anyVertical);
  const Bits two = vertical | horizontal | (anyVertical & anyHorizontal);
  const Bits seeds = three | (two & oneRowDown(two) & up) | (two & oneColumnLeft(two) & right);
  std::array<Bits, kColourCount> groups{};
  if (!seeds) return groups;
  for (int32_t k = 0; k < kColourCount; ++k) {
    if (seeds & cells[k]) groups[k] = connectedWithin(seeds & cells[k], cells[k]);
  }
  return groups;
}

inline Bits unionOf(const std::array<Bits, kColourCount>& sets) {
  return sets[0] | sets[1] | sets[2] | sets[3];
}

// Empties the vanishing cells and the ojama beside them, then lets what is
// left fall. False when nothing falls, so that no further link can form.
template <typename Rules>
bool clearLink(BitGrid& grid, Bits vanishing, Rules& rules) {
  const Bits kept = ~vanishing;
  for (Bits& colour : grid.colours) colour &= kept;
  const Bits ojama = grid.ojama & sideNeighbours(vanishing) & Rules::kOjamaRows;
  grid.ojama &= ~ojama;
  rules.pass(vanishing | ojama);
  if (!hasFloatingCells(occupiedCells(grid))) return false;
  rules.pass(settleColumns(grid));
  return true;
}

// Resolves the chain on the grid in place, numbering its first link
// `firstLink`.
template <typename Rules>
void resolveLinks(BitGrid& grid, int32_t firstLink, Rules& rules) {
  for (int32_t link = firstLink; link <= Rules::kLastLink; ++link) {
    const std::array<Bits, kColourCount> groups = vanishingGroups(grid);
    if (!unionOf(groups)) return;
    if (!clearLink(grid, rules.vanish(grid, groups, link), rules)) return;
  }
}

TAMADROP_SEARCH_END
