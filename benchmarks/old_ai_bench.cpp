// The search opponent's think time, OldAI on each of its two builds (the
// fast path with AVX2, BMI2 and POPCNT, and the portable path for every
// x86-64 processor) against the plain transcription of its algorithm, over a
// fixed corpus of positions taken from seeded matches. Prints the corpus,
// then the benchmarks, then a table of the full-depth positions (median, 90th
// percentile and worst think time of each version and their ratios, all
// measured in this run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/log.h"
#include "local/field_simulation.h"
#include "local/old_ai.h"
#include "local/old_ai_search.h"
#include "local/search_path.h"
#include "tests/ai/old_ai_oracle.h"
#include "tests/ai/view_generator.h"

namespace {

constexpr uint32_t kCorpusSeed = 20240;
constexpr int32_t kViewsPerPhase = 60;
constexpr int32_t kTurnsBetweenViews = 3;
constexpr int32_t kOldAIRepeats = 5;
constexpr int32_t kTranscriptionRepeats = 3;
constexpr const char* kNoFastPath = "this processor lacks AVX2, BMI2 or POPCNT";

struct Corpus {
  std::vector<SampledView> all;
  std::vector<AIView> fullDepth;  // the other side's chain is not about to end: three pairs deep
};

Corpus& corpus() {
  static Corpus instance;
  return instance;
}

void buildCorpus() {
  Corpus& c = corpus();
  c.all = sampleMatchViews(kCorpusSeed, kViewsPerPhase, kTurnsBetweenViews);
  for (const SampledView& sampled : c.all) {
    if (searchDepth(pendingChainSteps(sampled.view.enemyField)) == 2) {
      c.fullDepth.push_back(sampled.view);
    }
  }
}

void printCorpus() {
  std::array<int32_t, kViewPhaseCount> perPhase{};
  for (const SampledView& sampled : corpus().all) ++perPhase[static_cast<size_t>(sampled.phase)];
  std::printf("corpus: %zu positions from seeded matches, %zu of them searched three pairs deep\n",
              corpus().all.size(), corpus().fullDepth.size());
  for (int32_t phase = 0; phase < kViewPhaseCount; ++phase) {
    std::printf("  %-20s %d\n", phaseName(static_cast<ViewPhase>(phase)), perPhase[phase]);
  }
  std::fflush(stdout);
}

// The processor time of this thread, so that time spent waiting while the
// shared machine runs something else does not count.
double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double thinkMilliseconds(ZeruAI& ai, const AIView& view) {
  const double start = threadMilliseconds();
  benchmark::DoNotOptimize(ai.think(view));
  return threadMilliseconds() - start;
}

// Per position, the median of a few repeats, so that one interruption by the
// rest of the machine does not pass for a slow position.
double typicalMilliseconds(ZeruAI& ai, const AIView& view, int32_t repeats) {
  std::vector<double> samples;
  for (int32_t i = 0; i < repeats; ++i) samples.push_back(thinkMilliseconds(ai, view));
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

struct Distribution {
  double median = 0;
  double p90 = 0;
  double worst = 0;
};

Distribution distributionOf(std::vector<double> times) {
  if (times.empty()) return {};
  std::sort(times.begin(), times.end());
  auto at = [&](double fraction) {
    return times[static_cast<size_t>(fraction * static_cast<double>(times.size() - 1) + 0.5)];
  };
  return {at(0.5), at(0.9), times.back()};
}

struct Comparison {
  Distribution fast;  // all zero when the processor has no fast path
  Distribution portable;
  Distribution transcription;
};

Comparison gComparison;

double ratio(double numerator, double denominator) {
  return denominator > 0 ? numerator / denominator : 0;
}

// Every version on every full-depth position, measured side by side.
void BM_FullDepthCorpus(benchmark::State& state) {
  const bool hasFastPath = processorRunsFastSearch();
  OldAI ai;
  OracleOldAI transcription;
  std::vector<double> fastTimes;
  std::vector<double> portableTimes;
  std::vector<double> transcriptionTimes;
  for (auto _ : state) {
    fastTimes.clear();
    portableTimes.clear();
    transcriptionTimes.clear();
    for (const AIView& view : corpus().fullDepth) {
      if (hasFastPath) {
        forceSearchPath(SearchPath::Fast);
        fastTimes.push_back(typicalMilliseconds(ai, view, kOldAIRepeats));
      }
      forceSearchPath(SearchPath::Portable);
      portableTimes.push_back(typicalMilliseconds(ai, view, kOldAIRepeats));
      transcriptionTimes.push_back(typicalMilliseconds(transcription, view, kTranscriptionRepeats));
    }
  }
  Comparison& c = gComparison;
  c.fast = distributionOf(fastTimes);
  c.portable = distributionOf(portableTimes);
  c.transcription = distributionOf(transcriptionTimes);
  state.counters["fast_median_ms"] = c.fast.median;
  state.counters["fast_p90_ms"] = c.fast.p90;
  state.counters["fast_worst_ms"] = c.fast.worst;
  state.counters["portable_median_ms"] = c.portable.median;
  state.counters["portable_p90_ms"] = c.portable.p90;
  state.counters["portable_worst_ms"] = c.portable.worst;
  state.counters["plain_median_ms"] = c.transcription.median;
  state.counters["plain_p90_ms"] = c.transcription.p90;
  state.counters["plain_worst_ms"] = c.transcription.worst;
  state.counters["portable_over_fast"] = ratio(c.portable.median, c.fast.median);
  state.counters["speedup"] = ratio(c.transcription.median, c.fast.median);
}
BENCHMARK(BM_FullDepthCorpus)->Iterations(1)->Unit(benchmark::kMillisecond);

// One think per iteration, going round the full-depth positions.
template <typename AI>
void BM_Think(benchmark::State& state) {
  AI ai;
  const std::vector<AIView>& views = corpus().fullDepth;
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ai.think(views[next]));
    next = (next + 1) % views.size();
  }
}

void BM_ThinkOnPath(benchmark::State& state, SearchPath path) {
  if (!forceSearchPath(path)) {
    state.SkipWithError(kNoFastPath);
    return;
  }
  BM_Think<OldAI>(state);
}
BENCHMARK_CAPTURE(BM_ThinkOnPath, fast, SearchPath::Fast)
    ->Name("BM_Think/fast")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ThinkOnPath, portable, SearchPath::Portable)
    ->Name("BM_Think/portable")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Think<OracleOldAI>)->Name("BM_Think/transcription")->Unit(benchmark::kMicrosecond);

void printRow(const char* version, const Distribution& d) {
  std::printf("  %-14s %9.3f %9.3f %9.3f\n", version, d.median, d.p90, d.worst);
}

void printTable() {
  const Comparison& c = gComparison;
  if (c.portable.worst == 0) return;
  const bool hasFastPath = c.fast.worst > 0;
  std::printf(
      "\nthink time over %zu full-depth positions (thread processor time in ms, median of\n"
      "the repeats of each position)\n",
      corpus().fullDepth.size());
  std::printf("  %-14s %9s %9s %9s\n", "version", "median", "p90", "worst");
  if (hasFastPath) printRow("fast path", c.fast);
  printRow("portable path", c.portable);
  printRow("transcription", c.transcription);
  if (hasFastPath) {
    std::printf("  portable path / fast path: %.2fx at the median, %.2fx at the worst\n",
                ratio(c.portable.median, c.fast.median), ratio(c.portable.worst, c.fast.worst));
  } else {
    std::printf("  no fast path: %s\n", kNoFastPath);
  }
  const Distribution& used = hasFastPath ? c.fast : c.portable;
  std::printf("  transcription / %s path: %.1fx at the median, %.1fx at the worst\n",
              hasFastPath ? "fast" : "portable", ratio(c.transcription.median, used.median),
              ratio(c.transcription.worst, used.worst));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::FILE* nowhere = std::fopen("/dev/null", "w");
  if (nowhere != nullptr) setLogStream(nowhere);
  buildCorpus();
  printCorpus();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  setLogStream(nullptr);
  if (nowhere != nullptr) std::fclose(nowhere);
  return 0;
}
