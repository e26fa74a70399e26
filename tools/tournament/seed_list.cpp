/*
 * Produces the seeds a run plays, either from a file of one whole number per line or from a range.
 * The range is first..last, or pairs seeds counted from first. --pairs, when given, then truncates
 * the list and refuses to pad it.
 */
#include "tools/tournament/seed_list.h"

#include <fstream>

#include "base/parse_whole.h"

namespace {

// Stops at the first line that is not a whole uint32 and reports its number from 1; a readable
// file with no lines is an error too.
SeedList seedsInFile(const std::string& path) {
  SeedList list;
  std::ifstream in(path);
  if (!in) {
    list.error = "cannot read the seed file " + path;
    return list;
  }
  int32_t lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const std::optional<uint32_t> seed = parseWhole<uint32_t>(line);
    if (!seed) {
      list.error = path + " line " + std::to_string(lineNumber) + ": '" + line + "' is not a seed";
      return list;
    }
    list.seeds.push_back(*seed);
  }
  if (list.seeds.empty()) list.error = "the seed file " + path + " holds no seed";
  return list;
}

}  // namespace

SeedList seedList(const SeedSource& source, std::optional<int32_t> pairs, int32_t defaultPairs) {
  SeedList list;
  if (source.file) {
    list = seedsInFile(*source.file);
  } else {
    // Counted in 64 bits so first 0, last 4294967295 gives 4294967296 instead of wrapping to 0;
    // first 10, last 12 gives 3.
    const uint64_t count = source.last ? uint64_t{*source.last} - source.first + 1
                                       : static_cast<uint64_t>(pairs.value_or(defaultPairs));
    if (count > uint64_t{INT32_MAX}) {
      list.error = "the range holds more seeds than a run can play";
      return list;
    }
    for (uint64_t i = 0; i < count; ++i) list.seeds.push_back(source.first + uint32_t(i));
  }
  // Without --pairs the whole list is used.
  if (!list.error.empty() || !pairs) return list;
  if (static_cast<std::size_t>(*pairs) > list.seeds.size()) {
    list.error = "--pairs " + std::to_string(*pairs) + " needs more seeds than the " +
                 std::to_string(list.seeds.size()) + " given";
    return list;
  }
  // Keeps the first pairs seeds in their order.
  list.seeds.resize(static_cast<std::size_t>(*pairs));
  return list;
}
