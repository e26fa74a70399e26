/*
 * Runs OldAI's turn: it builds the search problem from the view, logs the own grid, the pairs the
 * search will place and, once at least five candidates arose, the kept ones in one write, then
 * answers the best kept candidate's column and rotation.
 */
#include "ai/lookahead/old_ai.h"

#include "ai/lookahead/old_ai_search.h"
#include "base/log.h"

namespace {

constexpr int32_t kGridOjama = 5;
constexpr Action kFallbackAction{1, 3, 0};

int32_t gPrintedGrids = 0;

void printGrid(LogBatch& log, const Field& field) {
  ++gPrintedGrids;
  log.add("print : %d\n", gPrintedGrids);
  auto code = [&](int32_t column, int32_t row) {
    const int32_t cell = field[cellIndex(column, row)];
    // Ojama prints as code 5, so every cell is one digit.
    return cell == kOjama ? kGridOjama : cell;
  };
  // Top row first, so the printout stands as the grid does.
  for (int32_t row = kRows; row >= 1; --row) {
    log.add("%d%d%d%d%d%d\n", code(1, row), code(2, row), code(3, row), code(4, row), code(5, row),
            code(6, row));
  }
}

}  // namespace

Action OldAI::think(const AIView& view) {
  SearchProblem problem{view.ownField, view.ownPairs, pendingChainSteps(view.enemyField)};
  const int32_t depth = searchDepth(problem.enemyChainSteps);

  printGrid(working_, view.ownField);
  // The depth counts pairs after the first, so depth + 1 pairs are logged.
  for (int32_t i = 0; i <= depth; ++i) {
    working_.add("[%d,%d]\n", view.ownPairs[i].axisColour, view.ownPairs[i].childColour);
  }

  const BestCandidates best = searchBestCandidates(problem);
  if (best.total >= kShownCandidates) {
    for (const SearchCandidate& candidate : best.ascending) {
      working_.add("%d,%d,%d\n", candidate.score, candidate.column, candidate.rotation);
    }
  }
  working_.write();
  // Nothing kept means the search emitted no candidate at all.
  if (best.kept == 0) return kFallbackAction;
  // The last entry of the ascending array holds the highest score.
  const SearchCandidate& answer = best.ascending[best.kept - 1];
  return {1, answer.column, answer.rotation};
}
