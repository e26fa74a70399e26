/*
 * Runs the build yardstick: for each seed from the first, it creates the named builder, lets
 * measureBuild count the chain it builds with the given number of pairs, and then prints the
 * average, median and longest chain, the counts of topped-out runs and fired chains, and one line
 * per chain length from 0 to the longest.
 */
#include "tools/match/match_yardstick.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "ai/match/build_yardstick.h"
#include "base/outside_text.h"

namespace {

// Sorts a copy; an even count averages the two middle values, e.g. 2 3 5 7 gives (3+5)/2 = 4.0,
// and 1 4 9 gives 4.
double medianOf(std::vector<int32_t> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace

void runYardstick(const MatchOptions& options) {
  std::vector<int32_t> links;
  int32_t toppedOut = 0;
  int32_t firedChains = 0;
  for (int32_t game = 0; game < options.games; ++game) {
    // The seed is always set in this mode, 1 unless given; seeds wrap modulo 2^32.
    const uint32_t seed = *options.seed + static_cast<uint32_t>(game);
    const std::unique_ptr<ZeruAI> builder = createBuilder(options.builder, seed, options.rules);
    const BuildMeasure measure = measureBuild(*builder, seed, options.pairs);
    links.push_back(measure.links);
    toppedOut += measure.toppedOut ? 1 : 0;
    firedChains += measure.firedChains;
  }
  int64_t sum = 0;
  for (const int32_t count : links) sum += count;
  // links has at least one entry, since games is positive here.
  const int32_t longest = *std::max_element(links.begin(), links.end());
  std::printf("yardstick: %s\n", escapedForLog(options.builder).c_str());
  std::printf("games: %d\n", options.games);
  std::printf("first seed: %u\n", *options.seed);
  std::printf("pairs: %d\n", options.pairs);
  std::printf("average: %.2f\n", static_cast<double>(sum) / options.games);
  std::printf("median: %.1f\n", medianOf(links));
  std::printf("longest: %d\n", longest);
  std::printf("topped out: %d\n", toppedOut);
  std::printf("fired chains: %d\n", firedChains);
  // A length that no seed reached still gets a line, with a count of 0.
  for (int32_t count = 0; count <= longest; ++count) {
    std::printf("links %d: %td\n", count, std::count(links.begin(), links.end(), count));
  }
}
