#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/game_core.h"
#include "engine/turn.h"

namespace {

// Random play, drawn before timing so the generator is not what is measured.
struct RandomPlay {
  std::vector<NextTable> tables;
  std::vector<Action> actions;
};

RandomPlay makeRandomPlay(uint32_t seed) {
  constexpr int32_t kTables = 16;
  constexpr int32_t kActions = 1 << 16;
  constexpr int32_t kPassOneIn = 10;

  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> colour(1, kColourCount);
  std::uniform_int_distribution<int32_t> column(1, kColumns);
  std::uniform_int_distribution<int32_t> rotation(0, 3);
  std::uniform_int_distribution<int32_t> passRoll(1, kPassOneIn);

  RandomPlay play;
  for (int32_t t = 0; t < kTables; ++t) {
    std::array<Pair, NextTable::kSize> pairs;
    for (Pair& pair : pairs) pair = {colour(rng), colour(rng)};
    play.tables.emplace_back(pairs);
  }
  for (int32_t a = 0; a < kActions; ++a) {
    const int32_t flag = passRoll(rng) == 1 ? 0 : 1;
    play.actions.push_back({flag, column(rng), rotation(rng)});
  }
  return play;
}

// Plays random matches one after another over a fixed set of tables and actions.
class RandomMatches {
 public:
  explicit RandomMatches(uint32_t seed) : play_(makeRandomPlay(seed)) { startNextMatch(); }

  const GameCore& core() const { return core_; }

  void playTurn() {
    for (int32_t p = 0; p < 2; ++p) {
      core_.actions[p] = play_.actions[nextAction_];
      nextAction_ = (nextAction_ + 1) % play_.actions.size();
    }
    resolveTurn(core_);
  }

  void startNextMatch() {
    setNextTable(core_, play_.tables[nextTable_]);
    nextTable_ = (nextTable_ + 1) % play_.tables.size();
    resetMatch(core_);
  }

 private:
  RandomPlay play_;
  GameCore core_;
  size_t nextAction_ = 0;
  size_t nextTable_ = 0;
};

// One iteration resolves one turn; a finished match is followed by a new one.
void BM_ResolveTurn(benchmark::State& state) {
  RandomMatches matches(2424);
  int64_t turns = 0;
  for (auto _ : state) {
    matches.playTurn();
    ++turns;
    if (anyPlayerLost(matches.core())) matches.startNextMatch();
  }
  state.counters["turns/s"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResolveTurn);

// One iteration plays a whole match from its reset to a player's loss.
void BM_WholeMatch(benchmark::State& state) {
  RandomMatches matches(2424);
  int64_t turns = 0;
  for (auto _ : state) {
    matches.startNextMatch();
    while (!anyPlayerLost(matches.core())) {
      matches.playTurn();
      ++turns;
    }
  }
  state.counters["turns/s"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["turns/match"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeMatch);

}  // namespace
