/*
 * Times each think of the wrapped opponent on the steady clock, appending one duration per call to
 * thinkTimes_.
 */
#include "ai/match/timed_opponent.h"

namespace {

template <typename Think>
Action timed(std::vector<std::chrono::nanoseconds>& times, Think think) {
  const auto start = std::chrono::steady_clock::now();
  const Action action = think();
  // The steady clock keeps clock changes out of each duration.
  times.push_back(std::chrono::steady_clock::now() - start);
  return action;
}

}  // namespace

Action TimedOpponent::think(const AIView& view) {
  return timed(thinkTimes_, [&] { return timed_.think(view); });
}

Action TimedOpponent::thinkSeeing(const AIView& view, const MatchSituation& situation) {
  return timed(thinkTimes_, [&] { return timed_.thinkSeeing(view, situation); });
}
