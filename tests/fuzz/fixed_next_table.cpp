/*
 * Fills every NextTable entry with a fixed pair: entry 6 gets colours 6%4+1=3 and 6/4%4+1=2.
 */
#include "tests/fuzz/fixed_next_table.h"

#include <array>
#include <cstdint>

NextTable fixedNextTable() {
  std::array<Pair, NextTable::kSize> pairs;
  for (int32_t entry = 0; entry < NextTable::kSize; ++entry) {
    pairs[entry] = {entry % 4 + 1, entry / 4 % 4 + 1};
  }
  return NextTable(pairs);
}
