/*
 * Measures how an opponent builds a chain undisturbed: measureBuild plays it against a passing
 * side on a seeded next table until player 0 has placed the given pairs and no chain is resolving,
 * counting the chains it fired. The grid left is then probed on copies of the engine state with
 * every pair of colours in every placement, and the longest chain any of them sets off is the
 * measure.
 */
#include "ai/match/build_yardstick.h"

#include <algorithm>

#include "ai/ask_opponent.h"
#include "ai/computer_match.h"
#include "engine/game_state.h"
#include "engine/seeded_next_table.h"
#include "engine/steering.h"
#include "engine/turn.h"

namespace {

constexpr Action kPass{0, 0, 0};

// Every column and rotation that keeps both Zeru of the pair inside the grid.
template <typename Visit>
void forEachPlacement(Visit visit) {
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
      const int32_t childColumn = column + childOffset(rotation).column;
      // Rotations whose child would leave columns 1..6 are skipped.
      if (childColumn >= 1 && childColumn <= kColumns) visit(Action{1, column, rotation});
    }
  }
}

// Resolves the placement and the chain it sets off; the chain's links.
int32_t linksOfPlacement(GameCore probe, int32_t playerIndex, Pair pair, Action action) {
  // The next-table slot at this player's placed-pair count receives the chosen pair, so the
  // placement uses it.
  probe.nextTable[placedPairCount(probe.histories[playerIndex]) % NextTable::kSize] = pair;
  probe.actions[playerIndex] = action;
  // The other side passes, so only this player's placement resolves.
  probe.actions[1 - playerIndex] = kPass;
  resolveTurn(probe);
  // The engine clears the count in the turn of the last link.
  int32_t links = 0;
  while (probe.status[playerIndex] == PlayerStatus::Chaining) {
    // The count before a turn plus one is the link that turn resolves; for example, a count of 2
    // before the final turn gives 3 links.
    links = probe.chainCount[playerIndex] + 1;
    probe.actions[playerIndex] = kPass;
    probe.actions[1 - playerIndex] = kPass;
    resolveTurn(probe);
  }
  // 0 when the placement fired nothing.
  return links;
}

}  // namespace

int32_t longestChainOfOnePlacement(const GameCore& core, int32_t playerIndex) {
  int32_t longest = 0;
  for (int32_t axis = 1; axis <= kColourCount; ++axis) {
    for (int32_t child = 1; child <= kColourCount; ++child) {
      forEachPlacement([&](Action action) {
        // The core is copied into each probe, so every trial starts from the same state.
        longest = std::max(longest, linksOfPlacement(core, playerIndex, Pair{axis, child}, action));
      });
    }
  }
  return longest;
}

BuildMeasure measureBuild(ZeruAI& builder, uint32_t seed, int32_t pairs) {
  GameState game;
  game.soundEnabled = false;
  startComputerMatch(game, seededNextTable(seed), "builder", "pass");
  BuildMeasure measure;
  GameCore& core = game.core;
  // Stepping goes on past the pair count while a chain resolves, so the grid is measured at rest.
  while (!anyPlayerLost(core) &&
         (placedPairCount(core.histories[0]) < pairs || core.status[0] == PlayerStatus::Chaining)) {
    // A count of 0 while chaining marks a chain's first link, so each chain counts once.
    if (core.status[0] == PlayerStatus::Chaining && core.chainCount[0] == 0) ++measure.firedChains;
    setControlAction(game.controls[0], askOpponent(builder, core, 0));
    setControlAction(game.controls[1], kPass);
    stepTurn(game);
  }
  // A lost match reports topped out and no links.
  if (anyPlayerLost(core)) {
    measure.toppedOut = true;
    return measure;
  }
  measure.links = longestChainOfOnePlacement(core, 0);
  return measure;
}
