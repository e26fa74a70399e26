#pragma once

#include <array>
#include <cstdint>

#include "engine/field.h"
#include "engine/game_core.h"

// What OldAI's search is asked and what it answers, shared by OldAI, which
// asks, and by both builds of the search (ai/bits/search_build.h).

struct SearchProblem {
  Field ownField{};
  std::array<Pair, 3> pairs{};
  int32_t enemyChainSteps = 0;  // chain steps the other side still has to resolve
};

// How many pairs after the first one the search places.
constexpr int32_t searchDepth(int32_t enemyChainSteps) {
  if (enemyChainSteps == 1) return 0;
  if (enemyChainSteps == 2) return 1;
  return 2;
}

// One scored line of play, named by its first placement (the root move).
struct SearchCandidate {
  int32_t score;
  int32_t column;
  int32_t rotation;
  bool operator==(const SearchCandidate&) const = default;
};

constexpr int32_t kShownCandidates = 5;

// The best candidates, lowest score first, and how many candidates the whole
// search produced. Among equal scores the one found first ranks higher.
struct BestCandidates {
  std::array<SearchCandidate, kShownCandidates> ascending{};
  int32_t kept = 0;
  int64_t total = 0;
};
