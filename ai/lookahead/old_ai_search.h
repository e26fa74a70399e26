#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/field.h"
#include "engine/game_core.h"

// One scored line of play, named by its first placement (the root move).
struct SearchCandidate {
  int32_t score;
  int32_t column;
  int32_t rotation;
  bool operator==(const SearchCandidate&) const = default;
};

struct SearchProblem {
  Field ownField{};
  std::array<Pair, 3> pairs{};
  int32_t enemyChainSteps = 0;  // chain steps the other side still has to resolve
};

// Chain steps that a field still holds (ai/lookahead/field_simulation.h), counted
// on the path that searchPath() names (ai/bits/search_path.h).
int32_t pendingChainSteps(const Field& field);

// How many pairs after the first one the search places.
int32_t searchDepth(int32_t enemyChainSteps);

constexpr int32_t kShownCandidates = 5;

// The best candidates, lowest score first, and how many candidates the whole
// search produced. Among equal scores the one found first ranks higher.
struct BestCandidates {
  std::array<SearchCandidate, kShownCandidates> ascending{};
  int32_t kept = 0;
  int64_t total = 0;
};

// The search runs on the path that searchPath() names (ai/bits/search_path.h);
// both paths answer alike.
BestCandidates searchBestCandidates(const SearchProblem& problem);
// Every candidate, in the order the search produces them.
std::vector<SearchCandidate> searchAllCandidates(const SearchProblem& problem);
