/*
 * Turns a finished match into a GameRecord. The schedule supplies the pair, seed and names, the
 * final game core supplies the turn count and winner, and the played match supplies the end
 * reason, chain links and each player's think times, reduced to a median and a largest value in
 * milliseconds.
 */
#include "tools/tournament/game_record_of.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

struct ThinkSummary {
  double median = 0;
  double largest = 0;
};

ThinkSummary summaryOf(std::vector<std::chrono::nanoseconds> times) {
  if (times.empty()) return {};
  // For an even count this takes the upper of the two middle times, e.g. index 2 of four.
  // nth_element reorders the vector, which is why it is taken by value.
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  return {Milliseconds(*middle).count(),
          Milliseconds(*std::max_element(times.begin(), times.end())).count()};
}

int winnerOf(const GameCore& end) {
  switch (matchOutcome(end)) {
    case MatchOutcome::Player1Won:
      return 1;
    case MatchOutcome::Player2Won:
      return 2;
    case MatchOutcome::Draw:
    case MatchOutcome::Unfinished:
      break;
  }
  return 0;
}

}  // namespace

GameRecord gameRecordOf(const ScheduledGame& scheduled, const GameCore& end,
                        const PlayedMatch& played) {
  const ThinkSummary think1 = summaryOf(played.thinkTimes[0]);
  const ThinkSummary think2 = summaryOf(played.thinkTimes[1]);
  return {
      .pair = static_cast<uint64_t>(scheduled.pair),
      .seed = scheduled.match.seed,
      .p1 = scheduled.match.player1,
      .p2 = scheduled.match.player2,
      .winner = winnerOf(end),
      .reason = played.endReason,
      .turns = end.turn,
      .chain1 = played.chains.links[0],
      .chain2 = played.chains.links[1],
      .think1Median = think1.median,
      .think1Max = think1.largest,
      .think2Median = think2.median,
      .think2Max = think2.largest,
  };
}
