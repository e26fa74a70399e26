#pragma once

#include <array>
#include <cstdint>

#include "local/bit_grid.h"

// A grid's content as three sets, one per bit of the cell codes 0..5
// (colours 1..4, ojama 5): complete, and smaller than the grid itself.
struct GridKey {
  std::array<Bits, 3> codeBits;
  bool operator==(const GridKey&) const = default;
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
