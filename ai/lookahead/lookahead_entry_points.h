#pragma once

#include <cstdint>
#include <vector>

#include "ai/lookahead/search_problem.h"
#include "engine/field.h"

// OldAI's search as code outside it calls it, one table per build
// (ai/bits/search_path.h).
struct LookaheadEntryPoints {
  int32_t (*pendingChainSteps)(const Field& field);
  BestCandidates (*bestCandidates)(const SearchProblem& problem);
  std::vector<SearchCandidate> (*allCandidates)(const SearchProblem& problem);

  static const LookaheadEntryPoints kPortable;
  static const LookaheadEntryPoints kFast;
};
