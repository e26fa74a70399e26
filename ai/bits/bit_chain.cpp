#include "ai/bits/bit_chain.h"

#include <array>

#include "ai/bits/chain_loop.h"
#include "engine/groups.h"

TAMADROP_SEARCH_BEGIN

namespace {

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
// Kept out of line: inlined into the chain loop once for every colour, it
// makes the loop run more instructions than the call costs.
[[gnu::noinline]] Bits tallyColour(Bits colourCells, Bits groups, StepTally& tally) {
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

// OldAI's rules for the chain loop (chain_loop.h): its own group bonus,
// groups joined through row 13, the ojama beside any vanishing cell, and no
// link after the 20th. Gathers the points and the reach.
struct SearchRules {
  static constexpr int32_t kLastLink = 20;
  static constexpr Bits kOjamaRows = kAllRows;

  Bits vanish(const BitGrid& grid, const std::array<Bits, kColourCount>& groups, int32_t link) {
    StepTally tally;
    Bits erased;
    for (int32_t k = 0; k < kColourCount; ++k) {
      if (groups[k]) erased |= tallyColour(grid.colours[k], groups[k], tally);
    }
    const int32_t bonus = colourBonus(tally.colours) + chainPower(link) + tally.groupBonusSum;
    points += chainStepPoints(bonus, tally.erased);
    return erased;
  }
  void pass(Bits cells) { reach |= cells; }

  Bits& reach;
  int32_t points = 0;
};

}  // namespace

int32_t simulateChain(BitGrid& grid, int32_t firstStep, Bits& reach) {
  SearchRules rules{reach};
  resolveLinks(grid, firstStep, rules);
  return rules.points;
}

int32_t simulateChain(BitGrid& grid) {
  Bits unused;
  return simulateChain(grid, 1, unused);
}

TAMADROP_SEARCH_END
