/*
 * Fills a NextTable from one seeded mt19937.
 */
#include "engine/seeded_next_table.h"

#include <random>

NextTable seededNextTable(uint32_t seed) {
  std::mt19937 engine(seed);
  auto colour = [&engine] { return static_cast<int32_t>(engine() & 3u) + 1; };
  // Starting from an explicit array skips the default constructor's random-device draws.
  NextTable table{std::array<Pair, NextTable::kSize>{}};
  for (Pair& pair : table.pairs) {
    pair.axisColour = colour();
    pair.childColour = colour();
  }
  return table;
}
