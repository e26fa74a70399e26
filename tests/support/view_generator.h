#pragma once

#include <cstdint>
#include <vector>

#include "ai/zeru_ai.h"
#include "engine/game_core.h"

// Positions for the search opponent: views taken from seeded matches played
// through the engine, and made-up grids for the corners that matches rarely
// reach.

enum class PlayerKind { Random, Template, Search };

enum class ViewPhase { Empty, Early, MidGame, NearDeath, OwnChainPending, EnemyChaining };
constexpr int32_t kViewPhaseCount = 6;
const char* phaseName(ViewPhase phase);

struct SampledView {
  AIView view;
  ViewPhase phase;
};

ViewPhase phaseOf(const AIView& view);

// Plays one match from a table drawn from `seed` and returns the views of
// both players before every turn, up to `turnLimit` turns. The search
// opponent's log lines go nowhere meanwhile.
std::vector<AIView> playMatch(uint32_t seed, PlayerKind first, PlayerKind second,
                              int32_t turnLimit);

// Views from a series of seeded matches between the opponents and random
// play, `perPhase` of each phase, taken every `everyTurns` turns (views in a
// row look alike, so a wider spacing spreads them over more matches).
std::vector<SampledView> sampleMatchViews(uint32_t seed, int32_t perPhase, int32_t everyTurns);

// Grids that no match would produce: cells of every code at random heights,
// with gaps, row 13 filled and groups already waiting to vanish.
std::vector<AIView> scrambledViews(uint32_t seed, int32_t count);
