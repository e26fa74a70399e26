#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"
#include "engine/field.h"

TAMADROP_SEARCH_BEGIN

// A grid of the search and the scoring of a placement on it. A trial is one
// more Zeru of some colour on top of a column: the best chain that a trial
// sets off is the potential of the grid.

struct SearchNode {
  BitGrid grid;
  std::array<int32_t, kColumns> heights{};  // column c at index c − 1
  Bits trialCells;  // the free cell on top of each column, where it lies in rows 1..12
  std::array<int32_t, kColourCount> colourCounts{};  // cells of each colour in rows 1..12
};

// Fills in heights, trial cells and colour counts from the grid.
void describeGrid(SearchNode& node);

// The trials on top of one column of a resolved grid.
struct ColumnTrials {
  int32_t best = 0;  // the best chain among those that fire, 0 when none fires
  Bits reach;        // every position that their chains pass through
};

// The trials of a resolved grid, kept for the placements that follow it.
struct TrialTable {
  std::array<ColumnTrials, kColumns> columns{};  // column c at index c − 1
  bool known = false;                            // false when the potential did not count
  bool anyFires = false;
};

// The two cells that a placement filled, with their colours.
struct PlacedPair {
  Bits axisCell;
  int32_t axisColour;
  Bits childCell;
  int32_t childColour;
};

class PlacementEvaluator {
 public:
  explicit PlacementEvaluator(int32_t enemyChainSteps)
      : potentialCounts_(enemyChainSteps < 1 || enemyChainSteps > 3) {}

  // Scores the grid after a placement and leaves it resolved; -1 when the
  // placement is unusable. `parentTrials` belong to the grid before the
  // placement when that grid was resolved, else null. `trials`, when given,
  // receives the trial table of the resolved grid.
  int32_t evaluate(SearchNode& node, const TrialTable* parentTrials, const PlacedPair& placed,
                   TrialTable* trials) const;

 private:
  bool potentialCounts_;  // the other side's chain is not about to end
};

TAMADROP_SEARCH_END
