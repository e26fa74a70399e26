#include "local/chain_planner.h"

Action ChainPlanner::plan(const AIView& view, const MatchSituation&) {
  int32_t lowest = 1;
  for (int32_t column = 1; column <= kColumns; ++column) {
    if (view.ownField[cellIndex(column, 11)] == kEmpty &&
        view.ownField[cellIndex(column, 1)] == kEmpty)
      lowest = column;
  }
  return {1, lowest, 0};
}
