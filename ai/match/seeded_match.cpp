/*
 * Plays one seeded match between two created opponents with sound off, timing every think, and
 * returns the chains, each side's forfeit reason, why the match ended and the think times.
 */
#include "ai/match/seeded_match.h"

#include <memory>

#include "ai/computer_match.h"
#include "ai/match/timed_opponent.h"
#include "engine/seeded_next_table.h"

PlayedMatch playSeededMatch(GameState& game, const SeededMatch& match) {
  const std::unique_ptr<ZeruAI> first = createOpponent(match.player1, match.seed, 1, match.rules);
  const std::unique_ptr<ZeruAI> second = createOpponent(match.player2, match.seed, 2, match.rules);
  game.soundEnabled = false;
  startComputerMatch(game, seededNextTable(match.seed), playerNameOf(match.player1, *first),
                     playerNameOf(match.player2, *second));
  // The timers wrap the opponents, which the unique pointers own until the function returns.
  TimedOpponent timedFirst(*first);
  TimedOpponent timedSecond(*second);
  PlayedMatch played;
  played.chains = playComputerMatch(game, timedFirst, timedSecond, match.maxTurns);
  played.forfeits = {std::string(first->forfeitReason()), std::string(second->forfeitReason())};
  played.endReason = std::string(matchEndReason(game.core, *first, *second));
  played.thinkTimes = {timedFirst.thinkTimes(), timedSecond.thinkTimes()};
  return played;
}
