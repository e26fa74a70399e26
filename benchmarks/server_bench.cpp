// The match server under load: many matches at once, each pair of games
// playing through it as fast as it answers.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "benchmarks/server_load.h"
#include "server/descriptor_limit.h"
#include "tests/support/server_process.h"

namespace {

// A run whose load could not be played ends with a non-zero status, so that
// the smoke test notices.
bool gFailed = false;

void fail(benchmark::State& state, const char* why) {
  gFailed = true;
  state.SkipWithError(why);
}

// Matches open at once; the server runs as its own process on a free port.
// Counters: turns resolved per second across all matches; the server's
// processor time per turn, which a busy machine disturbs less than the rate;
// and the growth of the server's resident memory from no client to all
// matches open, per match.
void BM_ConcurrentMatches(benchmark::State& state) {
  const auto matches = static_cast<int32_t>(state.range(0));
  if (2 * int64_t{matches} + 64 > raiseDescriptorLimit()) {
    fail(state, "too few file descriptors for this many matches");
    return;
  }
  // Every load game connects from the loopback address.
  ServerProcess server({"--port", "0", "--max-per-address", "0"});
  if (server.port() == 0) {
    fail(state, "the server did not start");
    return;
  }
  const int64_t idleKiB = residentKiB(server.pid());
  ServerLoad load(server.port(), 2 * matches);
  if (!load.runUntil([&] { return load.gamesPlaying() == 2 * matches; },
                     std::chrono::seconds(120))) {
    fail(state, "not every match started");
    return;
  }
  const int64_t openKiB = residentKiB(server.pid());
  const int64_t turnsBefore = load.turnsResolved();
  const double serverSecondsBefore = processorSeconds(server.pid());
  for (auto _ : state) {
    const int64_t goal = load.turnsResolved() + matches;
    if (!load.runUntil([&] { return load.turnsResolved() >= goal; }, std::chrono::seconds(60))) {
      fail(state, "the server stopped answering");
      break;
    }
  }
  const int64_t turns = load.turnsResolved() - turnsBefore;
  state.counters["turns"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["server_us_per_turn"] =
      (processorSeconds(server.pid()) - serverSecondsBefore) * 1e6 / static_cast<double>(turns);
  state.counters["server_KiB_per_match"] =
      static_cast<double>(openKiB - idleKiB) / static_cast<double>(matches);
  state.counters["server_MiB"] = static_cast<double>(openKiB) / 1024.0;
  state.counters["matches_ended"] = static_cast<double>(load.matchesFinished());
  server.stop(SIGINT);
}

}  // namespace

// --matches=N measures only N matches at once, for example the most the
// descriptor limit allows; without it 10, 100 and 1000.
int main(int argc, char** argv) {
  std::vector<int64_t> sizes{10, 100, 1000};
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--matches=", 10) == 0) {
      sizes = {std::atoll(argv[i] + 10)};
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
  auto* bench = benchmark::RegisterBenchmark("BM_ConcurrentMatches", BM_ConcurrentMatches);
  for (const int64_t size : sizes) bench->Arg(size);
  bench->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return gFailed ? 1 : 0;
}
