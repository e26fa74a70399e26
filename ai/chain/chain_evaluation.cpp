/*
 * Scores a grid with no vanishing group as a base for one big chain. evaluateBuild takes the chain
 * potential from chainPotential and adds its links, the other columns' best chain, the ojama its
 * points would make and same-colour neighbours. It then subtracts costs for a second trigger cell,
 * leftover Zeru, ojama on the grid and the shape that shapeCost measures from the column heights.
 */
#include "ai/chain/chain_evaluation.h"

#include <algorithm>
#include <cstdlib>

#include "ai/bits/exact_chain.h"
#include "ai/chain/chain_potential.h"

TAMADROP_SEARCH_BEGIN

namespace {

constexpr int32_t kOtherLinkValue = 150;
constexpr int32_t kSecondTriggerCellCost = 200;
constexpr int32_t kConnectionValue = 40;
constexpr int32_t kLeftOverCost = 40;
constexpr int32_t kPotentialOjamaValue = 8;
constexpr int32_t kOjamaCost = 30;
constexpr int32_t kStepCost = 60;
constexpr int32_t kBowlCost = 40;
constexpr int32_t kMiddleSafeHeight = 9;
constexpr int32_t kMiddleRowCost = 3000;
constexpr int32_t kTallColumn = 11;
constexpr int32_t kTallColumnCost = 800;

// Pairs of side-by-side Zeru of one colour in rows 1..12.
int32_t connections(const BitGrid& grid) {
  int32_t pairs = 0;
  for (const Bits colour : grid.colours) {
    const Bits cells = colour & kGroupRows;
    // Each pair of neighbours is counted once: the row shift finds vertical pairs and the column
    // shift finds horizontal ones.
    pairs += countCells(cells & oneRowDown(cells)) + countCells(cells & oneColumnLeft(cells));
  }
  return pairs;
}

// Compared with the ideal bowl: both sides higher than the middle, so that
// Zeru can be stacked up the sides into steps of a chain.
int32_t shapeCost(const std::array<int32_t, kColumns>& heights) {
  constexpr std::array<int32_t, kColumns> kBowl{2, 0, -1, -1, 0, 2};
  int32_t total = 0;
  for (const int32_t height : heights) total += height;
  int32_t cost = 0;
  for (int32_t c = 0; c < kColumns; ++c) {
    // This is six times how far the column stands from the mean, less six times the bowl's offset;
    // squaring first and then dividing by 36 keeps integers. For all heights 3 (total 18), column
    // 1 gives -12, so 144*40/36 = 160, and column 3 gives 6, so 40.
    const int32_t off = kColumns * heights[c] - total - kColumns * kBowl[c];
    cost += kBowlCost * off * off / (kColumns * kColumns);
  }
  for (int32_t c = 0; c + 1 < kColumns; ++c) {
    const int32_t step = std::abs(heights[c] - heights[c + 1]);
    // A step of 1 is free, a step of 2 costs 60 and a step of 3 costs 240.
    if (step > 1) cost += kStepCost * (step - 1) * (step - 1);
  }
  for (const int32_t height : heights) {
    // A height of 11 costs 800 and a height of 12 costs 1600.
    if (height >= kTallColumn) cost += kTallColumnCost * (height - kTallColumn + 1);
  }
  const int32_t middle = heights[2];
  // heights[2] is column 3, so a height of 10 there costs 3000.
  if (middle > kMiddleSafeHeight) cost += kMiddleRowCost * (middle - kMiddleSafeHeight);
  return cost;
}

}  // namespace

BuildScore evaluateBuild(const BitGrid& grid, const std::array<int32_t, kColumns>& heights) {
  const ChainPotential potential = chainPotential(grid, heights);
  int32_t value = kPotentialLinkValue * potential.links + kOtherLinkValue * potential.otherLinks;
  // No cost for 0 or 1 trigger cells; only the second Zeru needed costs.
  value -= kSecondTriggerCellCost * std::max(0, potential.triggerCells - 1);
  value -= kLeftOverCost * potential.leftOver;
  value += kPotentialOjamaValue * ojamaMade(0, potential.points);
  value += kConnectionValue * connections(grid);
  value -= kOjamaCost * countCells(grid.ojama);
  value -= shapeCost(heights);
  return {value, potential.links, potential.points};
}

TAMADROP_SEARCH_END
