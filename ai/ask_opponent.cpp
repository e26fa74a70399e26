/*
 * Builds the field, upcoming pairs and match counters that an opponent sees from one player's
 * side, then asks it for an action. Both views list the asking player first and the other player
 * second, so the opponent always finds itself at index 0 of every pair of counters.
 */
#include "ai/ask_opponent.h"

#include "base/log.h"

namespace {

constexpr int32_t kShownPairs = 3;

// The pair the player places next and the two after it.
std::array<Pair, kShownPairs> upcomingPairs(const GameCore& core, int32_t playerIndex) {
  std::array<Pair, kShownPairs> pairs;
  // Index 0 is the pair placed next, then the two after it.
  for (int32_t i = 0; i < kShownPairs; ++i) pairs[i] = upcomingPair(core, playerIndex, i);
  return pairs;
}

}  // namespace

AIView makeAIView(const GameCore& core, int32_t playerIndex) {
  // Two players only: index 1 gives 0, and 0 gives 1.
  const int32_t other = 1 - playerIndex;
  return AIView{core.fields[playerIndex], upcomingPairs(core, playerIndex), core.fields[other],
                upcomingPairs(core, other)};
}

MatchSituation makeMatchSituation(const GameCore& core, int32_t playerIndex) {
  const int32_t other = 1 - playerIndex;
  auto bothSides = [&](const std::array<int32_t, 2>& counter) {
    return std::array<int32_t, 2>{counter[playerIndex], counter[other]};
  };
  return MatchSituation{bothSides(core.pendingOjama), bothSides(core.incomingOjama),
                        bothSides(core.score), bothSides(core.scoreCarry),
                        bothSides(core.chainCount)};
}

Action askOpponent(ZeruAI& opponent, const GameCore& core, int32_t playerIndex) {
  const Action answer =
      opponent.thinkSeeing(makeAIView(core, playerIndex), makeMatchSituation(core, playerIndex));
  logPrintf("Action(%d,%d,%d)\n", answer.flag, answer.column, answer.rotation);
  return answer;
}
