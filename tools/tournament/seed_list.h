#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tournament/tournament_options.h"

struct SeedList {
  std::vector<uint32_t> seeds;
  std::string error;  // why the seeds cannot be read; empty when they can
};

// The seeds of `pairs` game pairs (all of a range or file when nothing
// limits them): from the range of `source`, or from its file, one a line.
// Asking for more pairs than a range or file holds is an error.
SeedList seedList(const SeedSource& source, std::optional<int32_t> pairs, int32_t defaultPairs);
