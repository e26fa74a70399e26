/*
 * Holds the match state shared by both players and the queries on it. A player's next pair comes
 * from their history: the count of flag-1 actions indexes the next table and wraps at its size, so
 * clearing histories in resetMatch also rewinds each player to the table's start. resetMatch
 * leaves the next table as it is; only setNextTable replaces it.
 */
#include "engine/game_core.h"

#include <algorithm>
#include <random>

NextTable::NextTable() {
  std::random_device device;
  for (Pair& pair : pairs) {
    // Masking with 3 gives 0 to 3, and adding 1 gives colour codes 1 to 4, so a fresh table passes
    // isValidNextTable.
    pair.axisColour = static_cast<int32_t>(device() & 3u) + 1;
    pair.childColour = static_cast<int32_t>(device() & 3u) + 1;
  }
}

GameCore::GameCore() {
  resetMatch(*this);
}

void resetMatch(GameCore& core) {
  core.turn = 0;
  for (int32_t p = 0; p < 2; ++p) {
    core.actions[p] = kUnsetAction;
    core.status[p] = PlayerStatus::Ready;
    core.score[p] = 0;
    core.scoreCarry[p] = 0;
    core.chainCount[p] = 0;
    core.pendingOjama[p] = 0;
    core.incomingOjama[p] = 0;
    core.ojamaCursor[p] = 0;
    core.fields[p].fill(kEmpty);
    core.histories[p].clear();
  }
}

void setNextTable(GameCore& core, NextTable table) {
  core.nextTable = table;
}

History copyHistory(const GameCore& core, int32_t playerNumber) {
  return core.histories[playerNumber - 1];
}

bool anyPlayerLost(const GameCore& core) {
  return core.status[0] == PlayerStatus::Lost || core.status[1] == PlayerStatus::Lost;
}

MatchOutcome matchOutcome(const GameCore& core) {
  const bool firstLost = core.status[0] == PlayerStatus::Lost;
  const bool secondLost = core.status[1] == PlayerStatus::Lost;
  // If both players lost, the match is a draw whichever lost first.
  if (firstLost && secondLost) return MatchOutcome::Draw;
  if (secondLost) return MatchOutcome::Player1Won;
  if (firstLost) return MatchOutcome::Player2Won;
  return MatchOutcome::Unfinished;
}

const char* outcomeText(MatchOutcome outcome) {
  switch (outcome) {
    case MatchOutcome::Player1Won:
      return "player 1 won";
    case MatchOutcome::Player2Won:
      return "player 2 won";
    case MatchOutcome::Draw:
      return "draw";
    case MatchOutcome::Unfinished:
      break;
  }
  return "unfinished";
}

int32_t placedPairCount(const History& history) {
  int32_t placed = 0;
  for (const Action& action : history) {
    // Only flag 1 counts as placing a pair; other actions in the history do not advance the table.
    if (action.flag == 1) ++placed;
  }
  return placed;
}

Pair currentPair(const GameCore& core, int32_t playerIndex) {
  return upcomingPair(core, playerIndex, 0);
}

Pair upcomingPair(const GameCore& core, int32_t playerIndex, int32_t ahead) {
  const int32_t placed = placedPairCount(core.histories[playerIndex]);
  // With 5 pairs placed and ahead 1, this reads entry 6; the modulo lets lookahead wrap past the
  // table's end.
  return core.nextTable[(placed + ahead) % NextTable::kSize];
}

bool isValidNextTable(const NextTable& table) {
  return std::all_of(table.pairs.begin(), table.pairs.end(), [](const Pair& pair) {
    return isColour(pair.axisColour) && isColour(pair.childColour);
  });
}
