// The tournament runner's cost: a round robin of the built-in opponents played
// by tamadrop-tournament at -j 1 and -j 2, and the same games played one after
// another in this process. The time per game at -j 1 less the time per game
// in-process (each the inverse of its "games" rate) is the runner's own time
// per game: a process, its pipe, the results line and the bookkeeping,
// outside the opponents' thinking.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/match/seeded_match.h"
#include "base/log.h"
#include "engine/game_state.h"

namespace {

constexpr int32_t kPairs = 4;
constexpr int32_t kMaxTurns = 200;
const std::vector<std::string> kOpponents = {"OldAI", "TeikeiAI", "random"};

int64_t gamesPerRun() {
  const auto count = static_cast<int64_t>(kOpponents.size());
  return count * (count - 1) / 2 * kPairs * 2;
}

void reportPerGame(benchmark::State& state) {
  state.counters["games"] = benchmark::Counter(static_cast<double>(gamesPerRun()),
                                               benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TournamentRoundRobin(benchmark::State& state) {
  const std::filesystem::path results =
      std::filesystem::temp_directory_path() / "tournament_bench.jsonl";
  std::string command = std::string("'") + TAMADROP_TOURNAMENT_TOOL + "'";
  for (const std::string& name : kOpponents) command += " --opponent " + name;
  command += " --pairs " + std::to_string(kPairs) + " --max-turns " + std::to_string(kMaxTurns) +
             " -j " + std::to_string(state.range(0)) + " --results '" + results.string() +
             "' >/dev/null 2>&1";
  for (auto _ : state) {
    std::filesystem::remove(results);
    if (std::system(command.c_str()) != 0) state.SkipWithError("tamadrop-tournament failed");
  }
  std::filesystem::remove(results);
  reportPerGame(state);
}
BENCHMARK(BM_TournamentRoundRobin)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SameGamesInProcess(benchmark::State& state) {
  std::FILE* quiet = std::fopen("/dev/null", "w");
  setLogStream(quiet);
  for (auto _ : state) {
    for (uint32_t seed = 1; seed <= kPairs; ++seed) {
      for (std::size_t first = 0; first < kOpponents.size(); ++first) {
        for (std::size_t second = first + 1; second < kOpponents.size(); ++second) {
          for (const auto& [p1, p2] : {std::pair{first, second}, std::pair{second, first}}) {
            GameState game;
            playSeededMatch(game, {kOpponents[p1], kOpponents[p2], seed, kMaxTurns});
            benchmark::DoNotOptimize(game.core.turn);
          }
        }
      }
    }
  }
  setLogStream(nullptr);
  std::fclose(quiet);
  reportPerGame(state);
}
BENCHMARK(BM_SameGamesInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
