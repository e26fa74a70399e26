/*
 * Holds the first game of each pair until its partner ends, then scores both with pairGames for
 * opponent_ and adds that pair to the running pentanomial and pair count.
 */
#include "tools/tournament/pair_tally.h"

#include <span>
#include <vector>

bool PairTally::add(const GameRecord& game) {
  const auto first = waiting_.find(game.pair);
  if (first == waiting_.end()) {
    waiting_.emplace(game.pair, game);
    return false;
  }
  const std::vector<GameRecord> both{first->second, game};
  waiting_.erase(first);
  const PairedGames paired = pairGames(std::span(&both, 1), opponent_);
  for (std::size_t cell = 0; cell < pentanomial_.size(); ++cell) {
    pentanomial_[cell] += paired.pentanomial[cell];
  }
  pairs_ += paired.pairs;
  return true;
}
