/*
 * Decides which finished games count as forfeits and tracks each player's run of consecutive
 * forfeit losses, dropping a player the first time that run reaches the limit.
 */
#include "tools/tournament/forfeit_streaks.h"

bool lostByForfeit(const GameRecord& game) {
  return game.winner != 0 && game.reason != "decided" && game.reason != "draw" &&
         game.reason != "maxturns";
}

std::string ForfeitStreaks::note(const GameRecord& game) {
  const std::string* loser = game.winner == 1 ? &game.p2 : game.winner == 2 ? &game.p1 : nullptr;
  const bool forfeited = lostByForfeit(game);
  for (const std::string* side : {&game.p1, &game.p2}) {
    int32_t& streak = inARow_[*side];
    streak = forfeited && side == loser ? streak + 1 : 0;
    if (streak >= limit_ && dropped_.insert(*side).second) return *side;
  }
  return {};
}
