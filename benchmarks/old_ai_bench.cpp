// The search opponent's think time, OldAI on each of its two builds (the
// fast path with AVX2, BMI2 and POPCNT, and the portable path for every
// x86-64 processor) against the plain transcription of its algorithm, over a
// fixed corpus of positions taken from seeded matches. Prints the corpus,
// then the benchmarks, then a table of the full-depth positions (median, 90th
// percentile and worst think time of each version and their ratios, all
// measured in this run) and one of the cheap positions on both paths.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

#include "ai/bits/search_path.h"
#include "ai/lookahead/old_ai.h"
#include "ai/lookahead/old_ai_search.h"
#include "base/log.h"
#include "benchmarks/think_timing.h"
#include "tests/support/old_ai_oracle.h"
#include "tests/support/view_generator.h"

namespace {

constexpr uint32_t kCorpusSeed = 20240;
constexpr int32_t kViewsPerPhase = 60;
constexpr int32_t kTurnsBetweenViews = 3;
constexpr int32_t kOldAIRepeats = 5;
constexpr int32_t kTranscriptionRepeats = 3;
// Cheap positions take a few microseconds: more repeats steady their medians.
constexpr int32_t kCheapRepeats = 25;
constexpr const char* kNoFastPath = "this processor lacks AVX2, BMI2 or POPCNT";

struct Corpus {
  std::vector<SampledView> all;
  std::vector<AIView> fullDepth;  // the other side's chain is not about to end: three pairs deep
  // Little to search: nothing usable to place, or else the other side's
  // chain ends within two turns (one or two pairs deep); both kinds in `cheap`.
  std::vector<AIView> nothingUsable;
  std::vector<AIView> shallow;
  std::vector<AIView> cheap;
};

Corpus& corpus() {
  static Corpus instance;
  return instance;
}

void buildCorpus() {
  Corpus& c = corpus();
  c.all = sampleMatchViews(kCorpusSeed, kViewsPerPhase, kTurnsBetweenViews);
  for (const SampledView& sampled : c.all) {
    const AIView& view = sampled.view;
    const int32_t enemySteps = pendingChainSteps(view.enemyField);
    if (searchDepth(enemySteps) == 2) c.fullDepth.push_back(view);
    if (searchAllCandidates({view.ownField, view.ownPairs, enemySteps}).empty()) {
      c.nothingUsable.push_back(view);
    } else if (searchDepth(enemySteps) < 2) {
      c.shallow.push_back(view);
    }
  }
  c.cheap = c.nothingUsable;
  c.cheap.insert(c.cheap.end(), c.shallow.begin(), c.shallow.end());
}

void printCorpus() {
  std::array<int32_t, kViewPhaseCount> perPhase{};
  for (const SampledView& sampled : corpus().all) ++perPhase[static_cast<size_t>(sampled.phase)];
  std::printf("corpus: %zu positions from seeded matches, %zu of them searched three pairs deep\n",
              corpus().all.size(), corpus().fullDepth.size());
  std::printf("  %zu cheap ones: %zu with nothing usable to place, %zu one or two pairs deep\n",
              corpus().cheap.size(), corpus().nothingUsable.size(), corpus().shallow.size());
  for (int32_t phase = 0; phase < kViewPhaseCount; ++phase) {
    std::printf("  %-20s %d\n", phaseName(static_cast<ViewPhase>(phase)), perPhase[phase]);
  }
  std::fflush(stdout);
}

// Per position, the median of a few repeats of the think.
double typicalThinkMilliseconds(ZeruAI& ai, const AIView& view, int32_t repeats) {
  return typicalMilliseconds([&] { return ai.think(view); }, repeats);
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
        fastTimes.push_back(typicalThinkMilliseconds(ai, view, kOldAIRepeats));
      }
      forceSearchPath(SearchPath::Portable);
      portableTimes.push_back(typicalThinkMilliseconds(ai, view, kOldAIRepeats));
      transcriptionTimes.push_back(
          typicalThinkMilliseconds(transcription, view, kTranscriptionRepeats));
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

// Per kind of cheap position, then over all of them.
struct CheapKind {
  const char* name;
  const std::vector<AIView>* views;
  Distribution fast;  // all zero when the processor has no fast path
  Distribution portable;
};

std::array<CheapKind, 3> gCheapKinds{{
    {"nothing usable", &corpus().nothingUsable, {}, {}},
    {"shallow", &corpus().shallow, {}, {}},
    {"all cheap", &corpus().cheap, {}, {}},
}};

// OldAI on both paths over the cheap positions, in microseconds.
void BM_CheapCorpus(benchmark::State& state) {
  const bool hasFastPath = processorRunsFastSearch();
  OldAI ai;
  for (auto _ : state) {
    for (CheapKind& kind : gCheapKinds) {
      std::vector<double> fastTimes;
      std::vector<double> portableTimes;
      for (const AIView& view : *kind.views) {
        if (hasFastPath) {
          forceSearchPath(SearchPath::Fast);
          fastTimes.push_back(1e3 * typicalThinkMilliseconds(ai, view, kCheapRepeats));
        }
        forceSearchPath(SearchPath::Portable);
        portableTimes.push_back(1e3 * typicalThinkMilliseconds(ai, view, kCheapRepeats));
      }
      kind.fast = distributionOf(fastTimes);
      kind.portable = distributionOf(portableTimes);
    }
  }
  const CheapKind& all = gCheapKinds.back();
  state.counters["fast_median_us"] = all.fast.median;
  state.counters["fast_worst_us"] = all.fast.worst;
  state.counters["portable_median_us"] = all.portable.median;
  state.counters["portable_worst_us"] = all.portable.worst;
}
BENCHMARK(BM_CheapCorpus)->Iterations(1)->Unit(benchmark::kMillisecond);

// One think per iteration, going round the positions.
template <typename AI>
void BM_Think(benchmark::State& state, const std::vector<AIView>& views) {
  AI ai;
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ai.think(views[next]));
    next = (next + 1) % views.size();
  }
}

void BM_ThinkOnPath(benchmark::State& state, SearchPath path, const std::vector<AIView>* views) {
  if (!forceSearchPath(path)) {
    state.SkipWithError(kNoFastPath);
    return;
  }
  BM_Think<OldAI>(state, *views);
}
BENCHMARK_CAPTURE(BM_ThinkOnPath, fast, SearchPath::Fast, &corpus().fullDepth)
    ->Name("BM_Think/fast")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ThinkOnPath, portable, SearchPath::Portable, &corpus().fullDepth)
    ->Name("BM_Think/portable")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ThinkOnPath, cheap_fast, SearchPath::Fast, &corpus().cheap)
    ->Name("BM_ThinkCheap/fast")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ThinkOnPath, cheap_portable, SearchPath::Portable, &corpus().cheap)
    ->Name("BM_ThinkCheap/portable")
    ->Unit(benchmark::kMicrosecond);

void BM_Transcription(benchmark::State& state) {
  BM_Think<OracleOldAI>(state, corpus().fullDepth);
}
BENCHMARK(BM_Transcription)->Name("BM_Think/transcription")->Unit(benchmark::kMicrosecond);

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

void printCheapTable() {
  if (gCheapKinds.back().portable.worst == 0) return;
  std::printf(
      "\nthink time over the cheap positions (thread processor time in us, median of the\n"
      "repeats of each position)\n");
  std::printf("  %-14s %-24s %9s %9s %9s\n", "positions", "version", "median", "p90", "worst");
  for (const CheapKind& kind : gCheapKinds) {
    auto row = [&](const char* version, const Distribution& d) {
      std::printf("  %-14s %-24s %9.3f %9.3f %9.3f\n", kind.name, version, d.median, d.p90,
                  d.worst);
    };
    if (kind.fast.worst > 0) row("fast path", kind.fast);
    row("portable path", kind.portable);
  }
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
  printCheapTable();
  setLogStream(nullptr);
  if (nowhere != nullptr) std::fclose(nowhere);
  return 0;
}
