#include "ai/bits/bit_chain.h"

#include <array>

#include "engine/groups.h"

TAMADROP_SEARCH_BEGIN

namespace {

constexpr int32_t kLastStep = 20;
constexpr int32_t kMaxGroupsPerColour = kCells / kVanishSize;

struct StepTally {
  int32_t erased = 0;
  int32_t groupBonusSum = 0;
  int32_t colours = 0;
};

void countGroup(int32_t cells, StepTally& tally) {
  tally.erased += cells;
  tally.groupBonusSum += searchGroupBonus(cells);
}

// Position of the group's first cell in a scan of rows from the bottom and,
// within a row, columns from the left.
int32_t scanPosition(Bits group) {
  for (int32_t row = 1; row <= kPlayRows; ++row) {
    const Bits inRow = group & rowBits(row);
    if (inRow) return row * (kColumns + 1) + columnOf(lowestCell(inRow));
  }
  return 0;
}

// Groups joined through row 13 vanish as one, and only the group that the
// scan meets first is counted.
Bits tallyJoinedGroups(Bits colourCells, Bits groups, StepTally& tally) {
  struct Joined {
    Bits cells;
    int32_t firstScanned;
    int32_t countedSize;
  };
  std::array<Joined, kMaxGroupsPerColour> joined;
  int32_t joinedCount = 0;
  const Bits reachable = colourCells & kAllRows;
  for (Bits rest = groups; rest;) {
    const Bits group = connectedWithin(lowestCell(rest), rest);
    rest &= ~group;
    const int32_t position = scanPosition(group);
    const int32_t size = countCells(group);
    Joined* same = nullptr;
    for (int32_t i = 0; i < joinedCount; ++i) {
      if (joined[i].cells & group) same = &joined[i];
    }
    if (same == nullptr) {
      joined[joinedCount++] = {connectedWithin(group, reachable), position, size};
    } else if (position < same->firstScanned) {
      same->firstScanned = position;
      same->countedSize = size;
    }
  }
  Bits erased;
  for (int32_t i = 0; i < joinedCount; ++i) {
    countGroup(joined[i].countedSize, tally);
    erased |= joined[i].cells;
  }
  return erased;
}

// Counts the colour's vanishing groups into the tally; the cells they erase.
Bits tallyColour(Bits colourCells, Bits groups, StepTally& tally) {
  ++tally.colours;
  if (colourCells & kTopRow) return tallyJoinedGroups(colourCells, groups, tally);
  const int32_t cells = countCells(groups);
  if (cells < 2 * kVanishSize) {
    countGroup(cells, tally);  // too few cells for two groups
    return groups;
  }
  for (Bits rest = groups; rest;) {
    const Bits group = connectedWithin(lowestCell(rest), rest);
    rest &= ~group;
    countGroup(countCells(group), tally);
  }
  return groups;
}

}  // namespace

std::array<Bits, kColourCount> vanishingGroups(const BitGrid& grid) {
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

int32_t simulateChain(BitGrid& grid, int32_t firstStep, Bits& reach) {
  int32_t total = 0;
  for (int32_t step = firstStep; step <= kLastStep; ++step) {
    const std::array<Bits, kColourCount> groups = vanishingGroups(grid);
    StepTally tally;
    std::array<Bits, kColourCount> erased{};
    for (int32_t k = 0; k < kColourCount; ++k) {
      if (groups[k]) erased[k] = tallyColour(grid.colours[k], groups[k], tally);
    }
    if (tally.erased == 0) return total;
    const int32_t bonus = colourBonus(tally.colours) + chainPower(step) + tally.groupBonusSum;
    total += chainStepPoints(bonus, tally.erased);
    Bits allErased;
    for (int32_t k = 0; k < kColourCount; ++k) {
      grid.colours[k] &= ~erased[k];
      allErased |= erased[k];
    }
    const Bits erasedOjama = grid.ojama & sideNeighbours(allErased);
    grid.ojama &= ~erasedOjama;
    reach |= allErased | erasedOjama;
    if (!hasFloatingCells(occupiedCells(grid))) return total;
    reach |= settleColumns(grid);
  }
  return total;
}

int32_t simulateChain(BitGrid& grid) {
  Bits unused;
  return simulateChain(grid, 1, unused);
}

TAMADROP_SEARCH_END
