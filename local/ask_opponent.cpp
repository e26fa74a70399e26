/*
 * Builds what a computer opponent sees from one player's side, its own field and next three pairs
 * and then the other side's field and pairs, and asks the opponent for its Action, logging every
 * answer.
 */
#include "local/ask_opponent.h"

#include "engine/log.h"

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
  // Only two players exist, so with index 0 or 1 the other is 1 − index.
  const int32_t other = 1 - playerIndex;
  return AIView{core.fields[playerIndex], upcomingPairs(core, playerIndex), core.fields[other],
                upcomingPairs(core, other)};
}

Action askOpponent(ZeruAI& opponent, const GameCore& core, int32_t playerIndex) {
  const Action answer = opponent.think(makeAIView(core, playerIndex));
  logPrintf("Action(%d,%d,%d)\n", answer.flag, answer.column, answer.rotation);
  return answer;
}
