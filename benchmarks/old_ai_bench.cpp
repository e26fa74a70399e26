// The search opponent's think time, the fast OldAI against the plain
// transcription of its algorithm, over a fixed corpus of positions taken from
// seeded matches. Prints the corpus, then the benchmarks, then a table of the
// full-depth positions (median, 90th percentile and worst think time of both
// versions and their ratio, all measured in this run).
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
#include "tests/ai/old_ai_oracle.h"
#include "tests/ai/view_generator.h"

namespace {

constexpr uint32_t kCorpusSeed = 20240;
constexpr int32_t kViewsPerPhase = 60;
constexpr int32_t kTurnsBetweenViews = 3;
constexpr int32_t kFastRepeats = 5;
constexpr int32_t kTranscriptionRepeats = 3;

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
  Distribution fast;
  Distribution transcription;
  double medianRatio = 0;
  double worstRatio = 0;
};

Comparison gComparison;

// Both versions on every full-depth position, measured side by side.
void BM_FullDepthCorpus(benchmark::State& state) {
  OldAI fast;
  OracleOldAI transcription;
  std::vector<double> fastTimes;
  std::vector<double> transcriptionTimes;
  for (auto _ : state) {
    fastTimes.clear();
    transcriptionTimes.clear();
    for (const AIView& view : corpus().fullDepth) {
      fastTimes.push_back(typicalMilliseconds(fast, view, kFastRepeats));
      transcriptionTimes.push_back(typicalMilliseconds(transcription, view, kTranscriptionRepeats));
    }
  }
  Comparison& c = gComparison;
  c.fast = distributionOf(fastTimes);
  c.transcription = distributionOf(transcriptionTimes);
  c.medianRatio = c.fast.median > 0 ? c.transcription.median / c.fast.median : 0;
  c.worstRatio = c.fast.worst > 0 ? c.transcription.worst / c.fast.worst : 0;
  state.counters["fast_median_ms"] = c.fast.median;
  state.counters["fast_p90_ms"] = c.fast.p90;
  state.counters["fast_worst_ms"] = c.fast.worst;
  state.counters["plain_median_ms"] = c.transcription.median;
  state.counters["plain_p90_ms"] = c.transcription.p90;
  state.counters["plain_worst_ms"] = c.transcription.worst;
  state.counters["speedup"] = c.medianRatio;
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
BENCHMARK(BM_Think<OldAI>)->Name("BM_Think/fast")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Think<OracleOldAI>)->Name("BM_Think/transcription")->Unit(benchmark::kMicrosecond);

void printTable() {
  const Comparison& c = gComparison;
  if (c.fast.worst == 0) return;
  std::printf(
      "\nthink time over %zu full-depth positions (thread processor time in ms, median of\n"
      "the repeats of each position)\n",
      corpus().fullDepth.size());
  std::printf("  %-14s %9s %9s %9s\n", "version", "median", "p90", "worst");
  std::printf("  %-14s %9.3f %9.3f %9.3f\n", "fast", c.fast.median, c.fast.p90, c.fast.worst);
  std::printf("  %-14s %9.3f %9.3f %9.3f\n", "transcription", c.transcription.median,
              c.transcription.p90, c.transcription.worst);
  std::printf("  speed ratio: %.1fx at the median, %.1fx at the worst\n", c.medianRatio,
              c.worstRatio);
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
