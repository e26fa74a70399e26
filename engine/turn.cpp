/*
 * Resolves one turn for both players: a Ready player places its pair and then either starts
 * chaining or takes its pending ojama, a Chaining player resolves one vanish step, and a Lost
 * player does nothing. Ojama sent by a chain waits in the opponent's incoming count until the
 * sender's chain ends, when it becomes pending.
 */
#include "engine/turn.h"

#include "base/log.h"
#include "engine/groups.h"
#include "engine/placement.h"
#include "engine/scoring.h"

namespace {

constexpr int32_t kDropBonusBase = 13;

bool deathCellOccupied(const Field& field) {
  return field[cellIndex(kDeathColumn, kDeathRow)] != kEmpty;
}

void addPoints(GameCore& core, int32_t p, int32_t points) {
  core.score[p] += points;
  core.scoreCarry[p] += points;
}

// No drop bonus for the first placement after a pass or after a chain.
bool earnsDropBonus(const History& history) {
  return history.empty() || history.back().flag != 0;
}

void placeTurn(GameCore& core, int32_t p) {
  if (core.actions[p].flag != 1) return;
  const bool bonus = earnsDropBonus(core.histories[p]);
  const int32_t axisRow = placePair(core, p);
  // The lower the axis lands, the bigger the bonus: row 1 earns 12 points, row 12 earns 1.
  if (bonus) addPoints(core, p, kDropBonusBase - axisRow);
  if (hasGroup(core, p)) {
    core.status[p] = PlayerStatus::Chaining;
    return;
  }
  dropOjama(core, p);
  if (deathCellOccupied(core.fields[p]) && !hasGroup(core, p)) {
    core.status[p] = PlayerStatus::Lost;
  }
}

void chainTurn(GameCore& core, int32_t p, bool& opponentMarked) {
  // A chaining turn is recorded as flag 0, so the next placement earns no drop bonus.
  core.actions[p].flag = 0;
  resolveChainStep(core, p);
  applyGravity(core.fields[p]);
  if (hasGroup(core, p)) return;
  if (isAllClear(core, p)) addPoints(core, p, kAllClearBonus);
  dropOjama(core, p);
  opponentMarked = true;
  core.status[p] = PlayerStatus::Ready;
  core.chainCount[p] = 0;
}

}  // namespace

void resolveTurn(GameCore& core) {
  for (int32_t p = 0; p < 2; ++p) {
    // One unset Action refuses the whole turn: nothing changes and turn stays as it was.
    if (core.actions[p].flag == -1) {
      logPrintf("actionがセットされていない :player%d\n", p + 1);
      return;
    }
  }
  bool marked[2] = {false, false};
  for (int32_t p = 0; p < 2; ++p) {
    switch (core.status[p]) {
      case PlayerStatus::Ready:
        placeTurn(core, p);
        break;
      case PlayerStatus::Chaining:
        chainTurn(core, p, marked[1 - p]);
        break;
      case PlayerStatus::Lost:
        break;
    }
    core.histories[p].push_back(core.actions[p]);
    core.actions[p] = kUnsetAction;
  }
  for (int32_t p = 0; p < 2; ++p) {
    if (marked[p] && core.incomingOjama[p] > 0) {
      core.pendingOjama[p] += core.incomingOjama[p];
      core.incomingOjama[p] = 0;
    }
  }
  ++core.turn;
}
