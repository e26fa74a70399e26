#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

// Timing of computer opponents' thinks, position by position.

// The processor time of this thread, so that time spent waiting while the
// shared machine runs something else does not count.
inline double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Per position, the median of a few repeats of `think`, so that one
// interruption by the rest of the machine does not pass for a slow position.
template <typename Think>
double typicalMilliseconds(Think think, int32_t repeats) {
  std::vector<double> samples;
  for (int32_t i = 0; i < repeats; ++i) {
    const double start = threadMilliseconds();
    benchmark::DoNotOptimize(think());
    samples.push_back(threadMilliseconds() - start);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

struct Distribution {
  double median = 0;
  double p90 = 0;
  double worst = 0;
};

inline Distribution distributionOf(std::vector<double> times) {
  if (times.empty()) return {};
  std::sort(times.begin(), times.end());
  auto at = [&](double fraction) {
    return times[static_cast<size_t>(fraction * static_cast<double>(times.size() - 1) + 0.5)];
  };
  return {at(0.5), at(0.9), times.back()};
}
