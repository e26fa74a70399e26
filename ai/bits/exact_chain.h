#pragma once

#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"
#include "engine/scoring.h"

// The engine's chain rules on a bit grid, for opponents that must predict
// exactly what a placement does: groups form in rows 1..12 only, the ojama
// beside a vanishing cell in rows 1..12 vanishes with it, and points are
// counted with the engine's tables. Part of both search builds (see
// search_build.h), as the search opponent counts the other side's chain with
// it too.

TAMADROP_SEARCH_BEGIN

struct ChainOutcome {
  int32_t links = 0;
  int32_t points = 0;
};

// True when some colour holds a group of four or more in rows 1..12.
bool hasVanishingGroup(const BitGrid& grid);

// Resolves the chain on a settled grid in place, numbering its first link
// `firstLink`.
ChainOutcome resolveChain(BitGrid& grid, int32_t firstLink);

// The same for a grid that held no group before `group` formed in it, as a
// trigger forms one: the first link is that group alone.
ChainOutcome resolveChainFrom(BitGrid& grid, Bits group);

// Links only, where the points do not matter (how many steps the search
// opponent's chain in progress has left): the same rules without the points.
int32_t chainLinks(BitGrid& grid);

// The ojama a chain of `points` makes on top of the points carried over.
constexpr int32_t ojamaMade(int32_t carry, int32_t points) {
  return (carry + points) / kPointsPerOjama;
}

TAMADROP_SEARCH_END
