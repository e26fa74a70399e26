#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/tournament/stats/game_record.h"
#include "tools/tournament/stats/pentanomial.h"

// The pentanomial of one opponent, grown pair by pair as the second game of
// each pair ends, in whatever order the games end.
class PairTally {
 public:
  explicit PairTally(std::string opponent) : opponent_(std::move(opponent)) {}

  // True when the game completes its pair.
  bool add(const GameRecord& game);

  const Pentanomial& pentanomial() const { return pentanomial_; }
  int64_t pairs() const { return pairs_; }

 private:
  std::string opponent_;
  std::map<uint64_t, GameRecord> waiting_;  // by pair: the game that ended first
  Pentanomial pentanomial_{};
  int64_t pairs_ = 0;
};
