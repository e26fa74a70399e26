#include "ai/lookahead/old_ai_search.h"

#include "ai/bits/search_path.h"
#include "ai/lookahead/field_simulation.h"
#include "ai/lookahead/line_search.h"

#if defined(TAMADROP_HAVE_FAST_SEARCH)
// The fast build's entry points; this file belongs to the portable build.
namespace fast_search {
BestCandidates bestCandidatesOf(const SearchProblem& problem);
std::vector<SearchCandidate> allCandidatesOf(const SearchProblem& problem);
int32_t chainStepsOf(const Field& field);
}  // namespace fast_search
#endif

int32_t pendingChainSteps(const Field& field) {
#if defined(TAMADROP_HAVE_FAST_SEARCH)
  if (searchPath() == SearchPath::Fast) return fast_search::chainStepsOf(field);
#endif
  return portable_search::chainStepsOf(field);
}

int32_t searchDepth(int32_t enemyChainSteps) {
  if (enemyChainSteps == 1) return 0;
  if (enemyChainSteps == 2) return 1;
  return 2;
}

BestCandidates searchBestCandidates(const SearchProblem& problem) {
#if defined(TAMADROP_HAVE_FAST_SEARCH)
  if (searchPath() == SearchPath::Fast) return fast_search::bestCandidatesOf(problem);
#endif
  return portable_search::bestCandidatesOf(problem);
}

std::vector<SearchCandidate> searchAllCandidates(const SearchProblem& problem) {
#if defined(TAMADROP_HAVE_FAST_SEARCH)
  if (searchPath() == SearchPath::Fast) return fast_search::allCandidatesOf(problem);
#endif
  return portable_search::allCandidatesOf(problem);
}
