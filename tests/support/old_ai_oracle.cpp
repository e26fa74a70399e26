/*
 * Reproduces a move search for tests. think copies the own field into a walled grid, tries
 * placements of the current pair and up to two following pairs, scores each settled grid and plays
 * the first-pair move behind the highest score. The search shares file-level state: the enemy's
 * chain length, the first pair's move during recursion, and the candidate list that
 * oracleCandidates exposes after think. Grids, pairs and the five best candidates are logged.
 */
#include "tests/support/old_ai_oracle.h"

#include <algorithm>
#include <array>

#include "base/log.h"
#include "engine/groups.h"

namespace {

// Play cells are columns 1 to 6 and rows 1 to 13; the kWall border matches no colour, so floods
// stop there without bounds checks.
constexpr int32_t kGridRows = 15;
constexpr int32_t kGridColumns = 8;
constexpr int8_t kGridOjama = 5;
constexpr int8_t kWall = 7;

using SearchGrid = std::array<int8_t, kGridRows * kGridColumns>;
using Visited = std::array<bool, kGridRows * kGridColumns>;

int32_t at(int32_t column, int32_t row) {
  return row * kGridColumns + column;
}

struct PlacementEntry {
  int32_t axisColumn;
  int32_t axisOffset;
  int32_t childColumn;
  int32_t childOffset;
  int32_t rotation;
};

// Child-above (rotation 0), child-right (1), child-below (2) and child-left (3) placements, offset
// from the column height; same-coloured pairs use only the first 11, since the rest give the same
// grids.
constexpr std::array<PlacementEntry, 22> kPlacements{{
    {1, 1, 1, 2, 0}, {2, 1, 2, 2, 0}, {3, 1, 3, 2, 0}, {4, 1, 4, 2, 0}, {5, 1, 5, 2, 0},
    {6, 1, 6, 2, 0}, {1, 1, 2, 1, 1}, {2, 1, 3, 1, 1}, {3, 1, 4, 1, 1}, {4, 1, 5, 1, 1},
    {5, 1, 6, 1, 1}, {1, 2, 1, 1, 2}, {2, 2, 2, 1, 2}, {3, 2, 3, 1, 2}, {4, 2, 4, 1, 2},
    {5, 2, 5, 1, 2}, {6, 2, 6, 1, 2}, {2, 1, 1, 1, 3}, {3, 1, 2, 1, 3}, {4, 1, 3, 1, 3},
    {5, 1, 4, 1, 3}, {6, 1, 5, 1, 3},
}};

std::vector<OracleCandidate> gCandidates;
// The first pair's move, kept while deeper pairs are tried, so each candidate names the move to
// play now.
int32_t gRootColumn = 0;
int32_t gRootRotation = 0;
int32_t gEnemyChainSteps = 0;
int32_t gPrintedGrids = 0;

// Step 1 adds nothing, step 4 gives 32 and step 5 gives 64.
int32_t chainPower(int32_t step) {
  if (step == 1) return 0;
  if (step == 2) return 8;
  if (step == 3) return 16;
  return 32 * (step - 3);
}

int32_t colourBonus(int32_t colours) {
  constexpr std::array<int32_t, 5> kBonus{0, 0, 3, 6, 12};
  return kBonus[colours];
}

int32_t groupBonus(int32_t n) {
  if (n >= 11) return 10;
  constexpr std::array<int32_t, 11> kBonus{0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 7};
  return kBonus[n];
}

int32_t height(const SearchGrid& grid, int32_t column) {
  for (int32_t row = 13; row >= 1; --row) {
    if (grid[at(column, row)] != 0) return row;
  }
  return 0;
}

// Counts a group through unvisited cells of the colour below row 13; visited persists across one
// sweep, so each group is counted once.
int32_t countConnected(const SearchGrid& grid, int32_t column, int32_t row, int32_t colour,
                       Visited& visited) {
  if (visited[at(column, row)] || grid[at(column, row)] != colour || row >= 13) return 0;
  visited[at(column, row)] = true;
  return 1 + countConnected(grid, column, row - 1, colour, visited) +
         countConnected(grid, column, row + 1, colour, visited) +
         countConnected(grid, column - 1, row, colour, visited) +
         countConnected(grid, column + 1, row, colour, visited);
}

// Clears the group and any ojama next to its cells, and those ojama add nothing to the count.
int32_t eraseConnected(SearchGrid& grid, int32_t column, int32_t row, int32_t colour) {
  int8_t& cell = grid[at(column, row)];
  if (cell != colour) {
    if (cell == kGridOjama) cell = 0;
    return 0;
  }
  cell = 0;
  return 1 + eraseConnected(grid, column, row - 1, colour) +
         eraseConnected(grid, column, row + 1, colour) +
         eraseConnected(grid, column - 1, row, colour) +
         eraseConnected(grid, column + 1, row, colour);
}

void applyGridGravity(SearchGrid& grid) {
  for (int32_t column = 1; column <= 6; ++column) {
    int32_t landed = 1;
    for (int32_t row = 1; row <= 13; ++row) {
      const int8_t cell = grid[at(column, row)];
      if (cell == 0) continue;
      grid[at(column, row)] = 0;
      grid[at(column, landed)] = cell;
      ++landed;
    }
  }
}

// Erases every group of four or more each step and adds bonus * erased * 10, with a bonus of at
// least 1: a lone four-group scores 40 at step 1 and 320 at step 2. Stops when nothing erases or
// after step 20, leaving the grid settled.
int32_t simulateChain(SearchGrid& grid) {
  int32_t step = 1;
  int32_t total = 0;
  for (;;) {
    Visited visited{};
    int32_t erased = 0;
    int32_t groupBonusSum = 0;
    std::array<bool, 5> seen{};
    for (int32_t row = 1; row <= 13; ++row) {
      for (int32_t column = 1; column <= 6; ++column) {
        const int32_t colour = grid[at(column, row)];
        if (colour < 1 || colour > 4) continue;
        const int32_t n = countConnected(grid, column, row, colour, visited);
        if (n < 4) continue;
        seen[colour] = true;
        grid[at(column, row)] = 0;
        eraseConnected(grid, column, row - 1, colour);
        eraseConnected(grid, column, row + 1, colour);
        eraseConnected(grid, column - 1, row, colour);
        eraseConnected(grid, column + 1, row, colour);
        erased += n;
        groupBonusSum += groupBonus(n);
      }
    }
    if (erased == 0) return total;
    const int32_t colours = static_cast<int32_t>(std::count(seen.begin(), seen.end(), true));
    int32_t bonus = colourBonus(colours) + chainPower(step) + groupBonusSum;
    if (bonus == 0) bonus = 1;
    total += bonus * erased * 10;
    applyGridGravity(grid);
    ++step;
    if (step == 21) return total;
  }
}

int32_t evaluateGrid(SearchGrid& grid) {
  const int32_t chain = simulateChain(grid);
  // A filled cell at column 3, row 12 after the chain rejects the grid.
  if (grid[at(3, 12)] != 0) return -1;

  std::array<int32_t, 7> heights{};
  int32_t highest = 0;
  int32_t lowest = 13;
  int32_t heightSum = 0;
  for (int32_t column = 1; column <= 6; ++column) {
    heights[column] = height(grid, column);
    highest = std::max(highest, heights[column]);
    lowest = std::min(lowest, heights[column]);
    heightSum += heights[column];
  }
  const int32_t flatness = 10 - (highest - lowest);

  // The best chain that one more cell of any colour on top of any column would set off.
  int32_t potential = 0;
  for (int32_t column = 1; column <= 6; ++column) {
    const int32_t row = heights[column] + 1;
    for (int32_t colour = 1; colour <= 4; ++colour) {
      SearchGrid trial = grid;
      trial[at(column, row)] = static_cast<int8_t>(colour);
      Visited visited{};
      if (countConnected(trial, column, row, colour, visited) >= 4) {
        potential = std::max(potential, simulateChain(trial));
      }
    }
  }
  // 78 is all 6 * 13 cells: fewer than 20 empty cells halves the potential.
  if (78 - heightSum < 20) potential /= 2;
  // While the enemy's chain lasts 1 to 3 steps, only the chain made now counts.
  if (gEnemyChainSteps >= 1 && gEnemyChainSteps <= 3) potential = 0;

  const int32_t score = std::max(potential, chain) + flatness;
  // Rejections checked after scoring: anything in row 13, or in rows 11 and 12 of columns 2 to 5.
  for (int32_t column = 1; column <= 6; ++column) {
    if (grid[at(column, 13)] != 0) return -1;
  }
  for (int32_t column = 2; column <= 5; ++column) {
    if (grid[at(column, 12)] != 0 || grid[at(column, 11)] != 0) return -1;
  }
  return score;
}

void searchMoves(const SearchGrid& grid, const std::array<Pair, 3>& pairs, int32_t index,
                 int32_t depth) {
  const int32_t axis = pairs[index].axisColour;
  const int32_t child = pairs[index].childColour;
  const int32_t entries = axis == child ? 11 : 22;
  for (int32_t e = 0; e < entries; ++e) {
    const PlacementEntry& entry = kPlacements[e];
    const int32_t axisRow = entry.axisOffset + height(grid, entry.axisColumn);
    const int32_t childRow = entry.childOffset + height(grid, entry.childColumn);
    if (axisRow > 13 || childRow > 13) continue;
    SearchGrid placed = grid;
    placed[at(entry.axisColumn, axisRow)] = static_cast<int8_t>(axis);
    placed[at(entry.childColumn, childRow)] = static_cast<int8_t>(child);
    if (index == 0) {
      gRootColumn = entry.axisColumn;
      gRootRotation = entry.rotation;
    }
    const int32_t score = evaluateGrid(placed);
    if (score == -1) continue;
    // Every accepted placement is a candidate, not only the deepest, and a rejected one is not
    // searched further.
    gCandidates.push_back({score, gRootColumn, gRootRotation});
    if (index < depth) searchMoves(placed, pairs, index + 1, depth);
  }
}

void printGrid(const SearchGrid& grid) {
  ++gPrintedGrids;
  logPrintf("print : %d\n", gPrintedGrids);
  for (int32_t row = 13; row >= 1; --row) {
    logPrintf("%d%d%d%d%d%d\n", grid[at(1, row)], grid[at(2, row)], grid[at(3, row)],
              grid[at(4, row)], grid[at(5, row)], grid[at(6, row)]);
  }
}

}  // namespace

Action OracleOldAI::think(const AIView& view) {
  gEnemyChainSteps = oracleChainSteps(view.enemyField);

  SearchGrid grid;
  grid.fill(kWall);
  for (int32_t row = 1; row <= 13; ++row) {
    for (int32_t column = 1; column <= 6; ++column) {
      const int32_t code = view.ownField[cellIndex(column, row)];
      grid[at(column, row)] = static_cast<int8_t>(code == kOjama ? kGridOjama : code);
    }
  }

  // The last pair index searched: an enemy chain of 1 step leaves only the current pair, 2 steps
  // two pairs, and any other count all three.
  int32_t depth = 2;
  if (gEnemyChainSteps == 1) depth = 0;
  if (gEnemyChainSteps == 2) depth = 1;

  printGrid(grid);
  for (int32_t i = 0; i <= depth; ++i) {
    logPrintf("[%d,%d]\n", view.ownPairs[i].axisColour, view.ownPairs[i].childColour);
  }

  gCandidates.clear();
  searchMoves(grid, view.ownPairs, 0, depth);
  // Ascending, so the best is last; std::sort leaves the order of equal scores unspecified.
  std::sort(gCandidates.begin(), gCandidates.end(),
            [](const OracleCandidate& a, const OracleCandidate& b) { return a.score < b.score; });

  if (gCandidates.size() >= 5) {
    for (size_t i = gCandidates.size() - 5; i < gCandidates.size(); ++i) {
      logPrintf("%d,%d,%d\n", gCandidates[i].score, gCandidates[i].column, gCandidates[i].rotation);
    }
  }

  // Column 3, rotation 0 when no candidate exists or the best lies out of range.
  Action answer{1, 3, 0};
  if (!gCandidates.empty()) {
    const OracleCandidate& best = gCandidates.back();
    if (best.column >= 1 && best.column <= 6 && best.rotation >= 0 && best.rotation <= 3) {
      answer = {1, best.column, best.rotation};
    }
  }
  return answer;
}

const std::vector<OracleCandidate>& oracleCandidates() {
  return gCandidates;
}

// Works on its own copy, alternating gravity and vanishing until nothing vanishes; a chain
// reaching 20 steps counts as 0.
int32_t oracleChainSteps(Field field) {
  int32_t steps = 0;
  for (;;) {
    applyGravity(field);
    if (vanishGroups(field, [](int32_t, int32_t) {}) == 0) return steps;
    ++steps;
    if (steps == 20) return 0;
  }
}
