#include "ai/lookahead/placement_evaluation.h"

#include <algorithm>

#include "ai/bits/bit_chain.h"
#include "engine/groups.h"

TAMADROP_SEARCH_BEGIN

namespace {

// Three steps from a cell cover four cells of its group when the group has
// four or more, and the whole group when it has fewer.
constexpr int32_t kGrowthToFour = 3;

// Filled cells here make a placement unusable: all of row 13, and rows 11
// and 12 of the middle columns (the death cell among them).
constexpr uint16_t kRows11And12 = (1u << 11) | (1u << 12);
constexpr Bits kUnusableCells =
    kTopRow | inColumns(0, kRows11And12, kRows11And12, kRows11And12, kRows11And12, 0);

constexpr int32_t kTrialRowLimit = kPlayRows - 1;  // a Zeru in row 13 joins no group
constexpr int32_t kFlatnessBase = 10;
constexpr int32_t kCrowdedFreeCells = 20;  // below this many free cells the potential halves
constexpr std::array<Bits, kColumns> kWholeColumns{
    inColumns(0xFFFF, 0, 0, 0, 0, 0), inColumns(0, 0xFFFF, 0, 0, 0, 0),
    inColumns(0, 0, 0xFFFF, 0, 0, 0), inColumns(0, 0, 0, 0xFFFF, 0, 0),
    inColumns(0, 0, 0, 0, 0xFFFF, 0), inColumns(0, 0, 0, 0, 0, 0xFFFF),
};

// How the cells of a grid without groups of four lie in their groups (of 1
// to 3 cells), found for all colours at once.
struct GroupSizes {
  std::array<Bits, kColourCount> cells;  // of each colour, rows 1..12
  Bits single;                           // alone
  Bits inTwo;                            // in a group of two
  Bits inThree;                          // in a group of three
};

Bits growBy(Bits seed, Bits area, int32_t steps) {
  Bits grown = seed & area;
  for (int32_t i = 0; i < steps; ++i) grown = (grown | sideNeighbours(grown)) & area;
  return grown;
}

// The group of the placed cells, or, when their colour has fewer than four
// cells in all, those cells: a group too small to vanish either way.
Bits groupOfPlaced(Bits placed, Bits colourCells) {
  if (countCells(colourCells) < kVanishSize) return colourCells;
  return growBy(placed, colourCells, kGrowthToFour);
}

GroupSizes groupSizesOf(const BitGrid& grid) {
  GroupSizes sizes;
  Bits up;     // the cell above has the same colour
  Bits right;  // the cell to the right has the same colour
  Bits all;
  for (int32_t k = 0; k < kColourCount; ++k) {
    const Bits cells = grid.colours[k] & kGroupRows;
    sizes.cells[k] = cells;
    up |= cells & oneRowDown(cells);
    right |= cells & oneColumnLeft(cells);
    all |= cells;
  }
  const Bits down = oneRowUp(up);
  const Bits left = oneColumnRight(right);
  const Bits paired = up | down | left | right;
  const Bits middles = (up & down) | (left & right) | ((up | down) & (left | right));
  sizes.inThree = middles | (oneRowUp(middles) & down) | (oneRowDown(middles) & up) |
                  (oneColumnRight(middles) & left) | (oneColumnLeft(middles) & right);
  sizes.single = all & ~paired;
  sizes.inTwo = paired & ~sizes.inThree;
  return sizes;
}

// The trial cells where a Zeru of colour index k would complete a group of
// four. Trial cells have nothing above them, so only the cells below, left
// and right matter; none of these touch each other, so their groups are
// distinct unless one has three cells.
Bits trialsThatFire(const GroupSizes& sizes, int32_t k, Bits trials) {
  const Bits single = sizes.single & sizes.cells[k];
  const Bits inTwo = sizes.inTwo & sizes.cells[k];
  const Bits inThree = sizes.inThree & sizes.cells[k];
  const Bits below1 = oneRowUp(single);
  const Bits left1 = oneColumnRight(single);
  const Bits right1 = oneColumnLeft(single);
  const Bits below2 = oneRowUp(inTwo);
  const Bits left2 = oneColumnRight(inTwo);
  const Bits right2 = oneColumnLeft(inTwo);
  const Bits nextToThree = oneRowUp(inThree) | oneColumnRight(inThree) | oneColumnLeft(inThree);
  const Bits anySingle = below1 | left1 | right1;
  const Bits anyTwo = below2 | left2 | right2;
  const Bits twoTwos = (below2 & (left2 | right2)) | (left2 & right2);
  const Bits threeSingles = below1 & left1 & right1;
  return trials & (nextToThree | twoTwos | (anyTwo & anySingle) | threeSingles);
}

// The chain that one Zeru of colour index k at `cell` sets off on a grid
// without groups of four, given that it completes one. Its group is the cell
// and the groups of up to three cells beside it, so three steps reach all of
// it; it is the only group of the first step.
int32_t trialChain(const BitGrid& grid, int32_t k, Bits cell, Bits& reach) {
  const Bits area = grid.colours[k] | cell;
  const Bits group = growBy(cell, area, kGrowthToFour);
  const int32_t size = countCells(group);
  const int32_t firstStep = chainStepPoints(searchGroupBonus(size), size);
  BitGrid after = grid;
  after.colours[k] = area & ~group;
  const Bits erasedOjama = after.ojama & sideNeighbours(group);
  after.ojama &= ~erasedOjama;
  reach |= group | erasedOjama;
  if (!hasFloatingCells(occupiedCells(after))) return firstStep;
  reach |= settleColumns(after);
  return firstStep + simulateChain(after, 2, reach);
}

// The best chain that one more Zeru on top of a column could set off.
// A trial of the grid before the placement still holds when neither its
// cell nor its chain comes near the placed cells and the groups they
// joined (`changed`): then the placed cells neither move nor touch a cell
// that moves or vanishes. The trial cell of a column that took a placed
// cell lies next to it, so that column is always worked out again.
int32_t bestTrialChain(const SearchNode& node, const TrialTable* reusable, Bits changed,
                       TrialTable* trials) {
  int32_t best = 0;
  Bits redo = node.trialCells;
  if (trials != nullptr) *trials = {{}, true, false};
  if (reusable != nullptr && !reusable->anyFires) {
    redo &= changed;  // nothing fired before, and nothing away from the change fires now
  } else if (reusable != nullptr) {
    const Bits untouched = redo & ~changed;
    for (int32_t c = 0; c < kColumns; ++c) {
      if (untouched.lanes()[c] == 0) continue;
      const ColumnTrials& previous = reusable->columns[c];
      if (previous.reach & changed) continue;
      redo &= ~kWholeColumns[c];
      best = std::max(best, previous.best);
      if (trials != nullptr) trials->columns[c] = previous;
    }
  }
  if (trials != nullptr) trials->anyFires = best > 0;
  if (!redo) return best;

  // A trial fires only when its colour has three cells to join it, one of
  // them beside the trial cell.
  std::array<bool, kColourCount> mayFire{};
  bool anyMayFire = false;
  Bits besideRedo;
  for (int32_t k = 0; k < kColourCount; ++k) {
    if (node.colourCounts[k] < 3) continue;
    if (!besideRedo) besideRedo = sideNeighbours(redo);
    mayFire[k] = static_cast<bool>(node.grid.colours[k] & besideRedo);
    anyMayFire = anyMayFire || mayFire[k];
  }
  if (!anyMayFire) return best;
  const GroupSizes sizes = groupSizesOf(node.grid);
  for (int32_t k = 0; k < kColourCount; ++k) {
    if (!mayFire[k]) continue;
    for (Bits fire = trialsThatFire(sizes, k, redo); fire;) {
      const Bits cell = lowestCell(fire);
      fire &= ~cell;
      Bits reach;
      const int32_t score = trialChain(node.grid, k, cell, reach);
      best = std::max(best, score);
      if (trials != nullptr) {
        ColumnTrials& entry = trials->columns[columnOf(cell) - 1];
        entry.best = std::max(entry.best, score);
        entry.reach |= reach;
        trials->anyFires = true;
      }
    }
  }
  return best;
}

}  // namespace

void describeGrid(SearchNode& node) {
  const Bits occupied = occupiedCells(node.grid);
  node.trialCells = Bits();
  for (int32_t c = 0; c < kColumns; ++c) {
    node.heights[c] = columnHeight(occupied, c + 1);
    if (node.heights[c] <= kTrialRowLimit) node.trialCells |= cellBit(c + 1, node.heights[c] + 1);
  }
  for (int32_t k = 0; k < kColourCount; ++k) {
    node.colourCounts[k] = countCells(node.grid.colours[k] & kGroupRows);
  }
}

int32_t PlacementEvaluator::evaluate(SearchNode& node, const TrialTable* parentTrials,
                                     const PlacedPair& placed, TrialTable* trials) const {
  int32_t chain = 0;
  const Bits placedCells = placed.axisCell | placed.childCell;
  std::array<Bits, 2> joined{};  // the groups that the placed cells belong to
  bool fires = parentTrials == nullptr;
  if (!fires) {
    // The grid held no group of four, so only the placed cells can make one.
    const Bits axisArea = node.grid.colours[placed.axisColour - 1] & kGroupRows;
    if (placed.axisColour == placed.childColour) {
      joined[0] = groupOfPlaced(placedCells, axisArea);
    } else {
      joined[0] = groupOfPlaced(placed.axisCell, axisArea);
      joined[1] =
          groupOfPlaced(placed.childCell, node.grid.colours[placed.childColour - 1] & kGroupRows);
    }
    fires = countCells(joined[0]) >= kVanishSize || countCells(joined[1]) >= kVanishSize;
  }
  if (fires) chain = simulateChain(node.grid);
  if (chain > 0) describeGrid(node);
  // A grid that was searched on held no unusable cell, so when nothing
  // vanished only the placed cells need a look.
  const bool unchangedBelow = chain == 0 && parentTrials != nullptr;
  if ((unchangedBelow ? placedCells : occupiedCells(node.grid)) & kUnusableCells) return -1;

  int32_t highest = 0;
  int32_t lowest = kRows;
  int32_t heightSum = 0;
  for (const int32_t height : node.heights) {
    highest = std::max(highest, height);
    lowest = std::min(lowest, height);
    heightSum += height;
  }
  const int32_t flatness = kFlatnessBase - (highest - lowest);
  if (!potentialCounts_) return chain + flatness;

  const TrialTable* reusable =
      chain == 0 && parentTrials != nullptr && parentTrials->known ? parentTrials : nullptr;
  const Bits touched = placedCells | joined[0] | joined[1];
  int32_t potential = bestTrialChain(node, reusable, touched | sideNeighbours(touched), trials);
  if (kCells - heightSum < kCrowdedFreeCells) potential /= 2;
  return std::max(potential, chain) + flatness;
}

TAMADROP_SEARCH_END
