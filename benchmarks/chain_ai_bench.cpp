// ChainAI's think time over a fixed corpus of positions from seeded matches
// (against OldAI and against itself), each shown with the counters of its
// match. Prints the corpus, the benchmarks, a table of the think time per
// position (median, 90th percentile, worst) and the memory allocated while
// thinking, which should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "ai/ask_opponent.h"
#include "ai/chain/chain_ai.h"
#include "ai/computer_match.h"
#include "ai/lookahead/old_ai.h"
#include "base/log.h"
#include "benchmarks/think_timing.h"
#include "engine/game_state.h"
#include "engine/groups.h"
#include "engine/seeded_next_table.h"

namespace {

std::atomic<int64_t> gAllocations{0};

}  // namespace

void* operator new(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
  std::free(memory);
}

namespace {

constexpr uint32_t kFirstSeed = 500;
constexpr int32_t kMatchesPerOpponent = 6;
constexpr int32_t kTurnLimit = 200;
constexpr int32_t kRepeats = 3;

struct Position {
  AIView view;
  MatchSituation situation;
};

// The positions in which ChainAI, as player 1, places a pair, from matches
// in which its answers are played.
std::vector<Position> collectPositions() {
  std::vector<Position> positions;
  for (int32_t opponentKind = 0; opponentKind < 2; ++opponentKind) {
    for (int32_t m = 0; m < kMatchesPerOpponent; ++m) {
      ChainAI first;
      OldAI old;
      ChainAI mirror;
      ZeruAI& second = opponentKind == 0 ? static_cast<ZeruAI&>(old) : mirror;
      GameState game;
      game.soundEnabled = false;
      startComputerMatch(game, seededNextTable(kFirstSeed + m), "ChainAI",
                         opponentKind == 0 ? "OldAI" : "ChainAI");
      while (!anyPlayerLost(game.core) && game.core.turn < kTurnLimit) {
        if (!hasGroup(game.core, 0)) {
          positions.push_back({makeAIView(game.core, 0), makeMatchSituation(game.core, 0)});
        }
        playComputerTurn(game, first, second);
      }
    }
  }
  return positions;
}

std::vector<Position>& corpus() {
  static std::vector<Position> positions;
  return positions;
}

Distribution gTimes;
int64_t gAllocationsWhileThinking = 0;

void BM_Think(benchmark::State& state) {
  ChainAI ai;
  const std::vector<Position>& positions = corpus();
  size_t next = 0;
  for (auto _ : state) {
    const Position& p = positions[next];
    benchmark::DoNotOptimize(ai.thinkSeeing(p.view, p.situation));
    next = (next + 1) % positions.size();
  }
}
BENCHMARK(BM_Think)->Unit(benchmark::kMicrosecond);

// Every position in turn; first once with the allocations counted, the
// opponent made and the times' storage reserved beforehand.
void BM_Corpus(benchmark::State& state) {
  ChainAI ai;
  std::vector<double> times;
  times.reserve(corpus().size());
  for (auto _ : state) {
    const int64_t before = gAllocations.load();
    for (const Position& p : corpus())
      benchmark::DoNotOptimize(ai.thinkSeeing(p.view, p.situation));
    gAllocationsWhileThinking = gAllocations.load() - before;
    times.clear();
    for (const Position& p : corpus()) {
      times.push_back(
          typicalMilliseconds([&] { return ai.thinkSeeing(p.view, p.situation); }, kRepeats));
    }
  }
  gTimes = distributionOf(times);
  state.counters["median_ms"] = gTimes.median;
  state.counters["p90_ms"] = gTimes.p90;
  state.counters["worst_ms"] = gTimes.worst;
}
BENCHMARK(BM_Corpus)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::FILE* quiet = std::fopen("/dev/null", "w");
  setLogStream(quiet);
  corpus() = collectPositions();
  std::printf("corpus: %zu positions from %d seeded matches against OldAI and %d against itself\n",
              corpus().size(), kMatchesPerOpponent, kMatchesPerOpponent);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  setLogStream(nullptr);
  std::fclose(quiet);
  std::printf(
      "\nthink time over the corpus (thread processor time in ms, median of %d repeats of each "
      "position)\n  median %.3f  p90 %.3f  worst %.3f\nallocations while thinking: %lld\n",
      kRepeats, gTimes.median, gTimes.p90, gTimes.worst,
      static_cast<long long>(gAllocationsWhileThinking));
  return 0;
}
