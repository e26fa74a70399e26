/*
 * Fills this build's table of search entry points with the functions compiled beside it.
 */
#include "ai/lookahead/lookahead_entry_points.h"

#include "ai/bits/search_build.h"
#include "ai/lookahead/field_simulation.h"
#include "ai/lookahead/line_search.h"

const LookaheadEntryPoints LookaheadEntryPoints::TAMADROP_THIS_BUILD{
    &chainStepsOf, &bestCandidatesOf, &allCandidatesOf};
