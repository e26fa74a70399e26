#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/bit_grid.h"
#include "ai/bits/search_build.h"

TAMADROP_SEARCH_BEGIN

// A grid's content as three sets, one per bit of the cell codes 0..5
// (colours 1..4, ojama 5): complete, and smaller than the grid itself.
struct GridKey {
  std::array<Bits, 3> codeBits;

  // Not through std::array's comparison, which in the fast build could not
  // inline the comparison of Bits (see search_build.h).
  bool operator==(const GridKey& other) const {
    Bits differ;
    for (size_t i = 0; i < codeBits.size(); ++i) differ |= codeBits[i] ^ other.codeBits[i];
    return !differ;
  }
};

inline GridKey gridKey(const BitGrid& grid) {
  const auto& c = grid.colours;
  return {{c[0] | c[2] | grid.ojama, c[1] | c[2], c[3] | grid.ojama}};
}

inline uint64_t hashOf(const GridKey& key) {
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15u;
  uint64_t hash = 0;
  for (const Bits& bits : key.codeBits) {
    hash = (hash ^ bits.lowWord()) * kOdd;
    hash = (hash ^ bits.highWord()) * kOdd;
  }
  return hash ^ (hash >> 29);
}

TAMADROP_SEARCH_END
