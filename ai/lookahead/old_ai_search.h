#pragma once

#include <vector>

#include "ai/lookahead/search_problem.h"
#include "engine/field.h"

// OldAI's search, run on the build that searchPath() names
// (ai/bits/search_path.h); both builds answer alike.

// Chain steps that a field still holds (ai/lookahead/field_simulation.h).
int32_t pendingChainSteps(const Field& field);

BestCandidates searchBestCandidates(const SearchProblem& problem);
// Every candidate, in the order the search produces them.
std::vector<SearchCandidate> searchAllCandidates(const SearchProblem& problem);
