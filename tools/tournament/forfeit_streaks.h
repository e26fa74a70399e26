#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "tools/tournament/stats/game_record.h"

// True when the game's loser lost it by a forfeit rather than in play.
bool lostByForfeit(const GameRecord& game);

// Counts each opponent's forfeits in a row, game by game as they end, and
// drops an opponent once it reaches the limit.
class ForfeitStreaks {
 public:
  explicit ForfeitStreaks(int32_t limit) : limit_(limit) {}

  // Notes a finished game; returns the name of the opponent that this game
  // drops, or an empty name.
  std::string note(const GameRecord& game);

  bool dropped(const std::string& opponent) const { return dropped_.contains(opponent); }
  int32_t limit() const { return limit_; }

 private:
  int32_t limit_;
  std::map<std::string, int32_t> inARow_;
  std::set<std::string> dropped_;
};
