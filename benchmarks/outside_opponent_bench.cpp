// The opponent protocol's cost per turn: random asked in-process, and random
// asked through tamadrop-opponent over the protocol's pipes, on the same
// positions. Prints the benchmarks, then the median wall time of a turn each
// way over many turns and their difference, the protocol's cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ai/ask_opponent.h"
#include "ai/computer_match.h"
#include "ai/outside/outside_opponent.h"
#include "ai/random_ai.h"
#include "base/log.h"
#include "engine/game_state.h"
#include "engine/seeded_next_table.h"

namespace {

// Eight seeded matches, seeds 900 to 907, supply the positions, and each match stops at a loss or
// at kTurnLimit; kSampledTurns cycles through the positions when it exceeds their count.
constexpr int32_t kMatches = 8;
constexpr int32_t kTurnLimit = 60;
constexpr int32_t kSampledTurns = 4000;

struct Position {
  AIView view;
  MatchSituation situation;
};

// Player 1's positions from seeded matches of random against random.
std::vector<Position> collectPositions() {
  std::vector<Position> positions;
  for (int32_t m = 0; m < kMatches; ++m) {
    // One seed drives both the next table and both random players.
    const uint32_t seed = 900 + static_cast<uint32_t>(m);
    RandomAI first(seed, 1);
    RandomAI second(seed, 2);
    GameState game;
    game.soundEnabled = false;
    startComputerMatch(game, seededNextTable(seed), "random", "random");
    while (!anyPlayerLost(game.core) && game.core.turn < kTurnLimit) {
      // The position is recorded before the turn is played, from index 0, which is player 1's
      // view.
      positions.push_back({makeAIView(game.core, 0), makeMatchSituation(game.core, 0)});
      playComputerTurn(game, first, second);
    }
  }
  return positions;
}

const std::vector<Position>& positions() {
  // A function-local static is collected once, on first use in main's print, so no benchmark's
  // timing includes the matches played to gather it.
  static const std::vector<Position> all = collectPositions();
  return all;
}

OutsideSettings speakerSettings() {
  OutsideSettings settings;
  settings.command = {TAMADROP_OPPONENT_TOOL, "--ai", "random"};
  settings.label = "tamadrop-opponent";
  // Our own program, which a sanitized build makes reserve terabytes.
  settings.limits.addressSpaceBytes = 0;
  return settings;
}

template <typename Opponent>
void askEveryPosition(benchmark::State& state, Opponent& opponent) {
  // next wraps modulo the position count, so any number of iterations walks the same positions in
  // the same order for both benchmarks.
  std::size_t next = 0;
  for (auto _ : state) {
    const Position& position = positions()[next];
    benchmark::DoNotOptimize(opponent.thinkSeeing(position.view, position.situation));
    next = (next + 1) % positions().size();
  }
}

void BM_RandomInProcess(benchmark::State& state) {
  RandomAI opponent(1, 1);
  askEveryPosition(state, opponent);
}
BENCHMARK(BM_RandomInProcess);

void BM_RandomThroughProtocol(benchmark::State& state) {
  OutsideOpponent opponent(speakerSettings(), 1);
  // Waiting here, before the timed loop, keeps the tool's start-up out of the measurement.
  opponent.waitUntilReady();
  askEveryPosition(state, opponent);
  // The match is ended as a draw by max turns only after the timed loop has finished.
  opponent.matchOver("draw", "maxturns");
}
// Real time rather than this process's processor time, because a turn through the protocol is
// mostly spent waiting on the other process.
BENCHMARK(BM_RandomThroughProtocol)->UseRealTime();

// The median wall time of one turn, in microseconds.
double medianTurnMicroseconds(ZeruAI& opponent) {
  std::vector<double> samples;
  for (int32_t turn = 0; turn < kSampledTurns; ++turn) {
    const Position& position = positions()[static_cast<std::size_t>(turn) % positions().size()];
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(opponent.thinkSeeing(position.view, position.situation));
    samples.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  // A partial sort places the median at size/2; with 4000 samples that is index 2000, the upper of
  // the two middle values, with no averaging.
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

void printProtocolCost() {
  RandomAI inProcess(1, 1);
  OutsideOpponent throughProtocol(speakerSettings(), 1);
  throughProtocol.waitUntilReady();
  // Both medians cover the same sequence of 4000 positions, so their difference is the protocol's
  // own cost.
  const double direct = medianTurnMicroseconds(inProcess);
  const double piped = medianTurnMicroseconds(throughProtocol);
  throughProtocol.matchOver("draw", "maxturns");
  std::printf("\nmedian turn over %d turns: in-process %.2f us, through the protocol %.2f us\n",
              kSampledTurns, direct, piped);
  std::printf("protocol cost per turn: %.2f us (goal: under 20 us)\n", piped - direct);
  // A non-empty forfeit reason means the tool gave up during sampling, which makes the piped
  // median suspect.
  if (!throughProtocol.forfeitReason().empty()) std::printf("the speaker forfeited!\n");
}

}  // namespace

int main(int argc, char** argv) {
  setLogStream(stderr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Calling positions() here collects them before any benchmark starts.
  std::printf("positions: %zu\n", positions().size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // This runs after the benchmark library has shut down and starts its own tool process.
  printProtocolCost();
  return 0;
}
