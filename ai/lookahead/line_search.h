#pragma once

#include <vector>

#include "ai/bits/search_build.h"
#include "ai/lookahead/search_problem.h"

// The search behind searchBestCandidates and searchAllCandidates, in the
// build of this translation unit (see search_build.h).

TAMADROP_SEARCH_BEGIN

BestCandidates bestCandidatesOf(const SearchProblem& problem);
std::vector<SearchCandidate> allCandidatesOf(const SearchProblem& problem);

TAMADROP_SEARCH_END
