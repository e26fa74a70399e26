#pragma once

#include <cstdint>

#include "ai/bits/search_build.h"
#include "engine/field.h"

TAMADROP_SEARCH_BEGIN

// Chain steps that a field of colours and ojama still holds under the
// engine's rules, gravity first: in each step every group of four or more in
// rows 1..12 vanishes, with the ojama beside it in those rows. A chain that
// reaches 20 steps counts as none. Reached through pendingChainSteps
// (ai/lookahead/old_ai_search.h), which calls the build that searches.
int32_t chainStepsOf(const Field& field);

TAMADROP_SEARCH_END
