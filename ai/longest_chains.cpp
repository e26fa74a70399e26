/*
 * Tracks each player's longest chain; a chaining player's next link is chainCount plus one.
 */
#include "ai/longest_chains.h"

#include <algorithm>

void LongestChains::noteTurnAhead(const GameCore& before) {
  for (int32_t p = 0; p < 2; ++p) {
    if (before.status[p] == PlayerStatus::Chaining) {
      links[p] = std::max(links[p], before.chainCount[p] + 1);
    }
  }
}
