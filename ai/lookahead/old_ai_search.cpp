/*
 * Forwards each search call through the entry-point table of the build on the search path, so
 * callers never pick a build themselves.
 */
#include "ai/lookahead/old_ai_search.h"

#include "ai/bits/search_path.h"
#include "ai/lookahead/lookahead_entry_points.h"

int32_t pendingChainSteps(const Field& field) {
  return onSearchPath<LookaheadEntryPoints>().pendingChainSteps(field);
}

BestCandidates searchBestCandidates(const SearchProblem& problem) {
  return onSearchPath<LookaheadEntryPoints>().bestCandidates(problem);
}

std::vector<SearchCandidate> searchAllCandidates(const SearchProblem& problem) {
  return onSearchPath<LookaheadEntryPoints>().allCandidates(problem);
}
