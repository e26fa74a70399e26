#pragma once

#include <array>
#include <cstdint>

#include "ai/bits/search_build.h"
#include "engine/field.h"

#if defined(TAMADROP_SEARCH_FAST)
#include <immintrin.h>
#endif

TAMADROP_SEARCH_BEGIN

// A set of cells, one bit per cell. Column c (1..6) is the 16-bit lane c−1
// of a 128-bit vector and row r (1..13) is bit r of its lane. Bits 0, 14 and
// 15 of every lane and lanes 6 and 7 hold nothing in any set that the grid
// code keeps; the moves below may shift cells out of the grid, into those
// places, so their results are masked with a set of real cells.
class Bits {
 public:
  typedef uint16_t Lanes __attribute__((vector_size(16)));
  typedef uint64_t Words __attribute__((vector_size(16)));

  // No constructor of its own, so that the one the compiler writes stays
  // inlinable in the fast build (see search_build.h).
  static constexpr Bits fromLanes(Lanes lanes) {
    Bits bits;
    bits.lanes_ = lanes;
    return bits;
  }

  constexpr Lanes lanes() const { return lanes_; }
  uint64_t lowWord() const { return word(0); }   // columns 1..4
  uint64_t highWord() const { return word(1); }  // columns 5 and 6
  static Bits fromWords(uint64_t low, uint64_t high) {
    return fromLanes(reinterpret_cast<Lanes>(Words{low, high}));
  }

  explicit operator bool() const {
#if defined(TAMADROP_SEARCH_FAST)
    const auto bits = reinterpret_cast<__m128i>(lanes_);
    return _mm_testz_si128(bits, bits) == 0;
#else
    return (word(0) | word(1)) != 0;
#endif
  }
  Bits& operator&=(Bits other) {
    lanes_ &= other.lanes_;
    return *this;
  }
  Bits& operator|=(Bits other) {
    lanes_ |= other.lanes_;
    return *this;
  }

 private:
  uint64_t word(int32_t index) const {
    return reinterpret_cast<Words>(lanes_)[index];
  }

  Lanes lanes_{};
};

// Free functions rather than friends defined in the class, which the fast
// build would compile without its instructions (see search_build.h).
constexpr Bits operator&(Bits a, Bits b) {
  return Bits::fromLanes(a.lanes() & b.lanes());
}
constexpr Bits operator|(Bits a, Bits b) {
  return Bits::fromLanes(a.lanes() | b.lanes());
}
constexpr Bits operator^(Bits a, Bits b) {
  return Bits::fromLanes(a.lanes() ^ b.lanes());
}
constexpr Bits operator~(Bits a) {
  return Bits::fromLanes(~a.lanes());
}
inline bool operator==(Bits a, Bits b) {
  return !(a ^ b);
}

constexpr int32_t kLaneWidth = 16;

// Each cell moved one row up or down, or one column right or left.
inline Bits oneRowUp(Bits cells) {
  return Bits::fromLanes(cells.lanes() << 1);
}
inline Bits oneRowDown(Bits cells) {
  return Bits::fromLanes(cells.lanes() >> 1);
}
inline Bits oneColumnRight(Bits cells) {
  return Bits::fromLanes(
      __builtin_shufflevector(cells.lanes(), Bits::Lanes{}, 8, 0, 1, 2, 3, 4, 5, 6));
}
inline Bits oneColumnLeft(Bits cells) {
  return Bits::fromLanes(
      __builtin_shufflevector(cells.lanes(), Bits::Lanes{}, 1, 2, 3, 4, 5, 6, 7, 8));
}

// Every cell next to one of `cells`, plus places outside the grid.
inline Bits sideNeighbours(Bits cells) {
  return oneRowUp(cells) | oneRowDown(cells) | oneColumnRight(cells) | oneColumnLeft(cells);
}

constexpr Bits inColumns(uint16_t c1, uint16_t c2, uint16_t c3, uint16_t c4, uint16_t c5,
                         uint16_t c6) {
  return Bits::fromLanes(Bits::Lanes{c1, c2, c3, c4, c5, c6, 0, 0});
}
constexpr Bits inEveryColumn(uint16_t lane) {
  return inColumns(lane, lane, lane, lane, lane, lane);
}
inline Bits cellBit(int32_t column, int32_t row) {
  static constexpr std::array<Bits, kColumns> kRowZero{
      inColumns(1, 0, 0, 0, 0, 0), inColumns(0, 1, 0, 0, 0, 0), inColumns(0, 0, 1, 0, 0, 0),
      inColumns(0, 0, 0, 1, 0, 0), inColumns(0, 0, 0, 0, 1, 0), inColumns(0, 0, 0, 0, 0, 1),
  };
  return Bits::fromLanes(kRowZero[column - 1].lanes() << row);
}
constexpr Bits rowBits(int32_t row) {
  return inEveryColumn(static_cast<uint16_t>(1u << row));
}

constexpr Bits kAllRows = inEveryColumn(0x3FFEu);    // rows 1..13
constexpr Bits kGroupRows = inEveryColumn(0x1FFEu);  // rows 1..12, where groups form
constexpr Bits kTopRow = inEveryColumn(0x2000u);     // row 13

#if defined(TAMADROP_SEARCH_FAST)
inline int32_t countCells(Bits cells) {
  return __builtin_popcountll(cells.lowWord()) + __builtin_popcountll(cells.highWord());
}
#else
// Without the POPCNT instruction: both words are counted by pairs of bits,
// then by nibbles, at once; their nibbles, at most 4 each, are added. The
// sums, up to 8, are masked before the two nibbles of a byte are added, as
// a byte could otherwise carry into the next; the bytes, up to 16, are
// added by the multiplication.
inline int32_t countCells(Bits cells) {
  Bits::Words words = reinterpret_cast<Bits::Words>(cells.lanes());
  words -= (words >> 1) & 0x5555555555555555u;
  words = (words & 0x3333333333333333u) + ((words >> 2) & 0x3333333333333333u);
  uint64_t sum = words[0] + words[1];
  sum = (sum & 0x0F0F0F0F0F0F0F0Fu) + ((sum >> 4) & 0x0F0F0F0F0F0F0F0Fu);
  return static_cast<int32_t>((sum * 0x0101010101010101u) >> 56);
}
#endif

inline Bits lowestCell(Bits cells) {
  const uint64_t low = cells.lowWord();
  if (low != 0) return Bits::fromWords(low & (~low + 1), 0);
  const uint64_t high = cells.highWord();
  return Bits::fromWords(0, high & (~high + 1));
}

// Column 1..6 of a set holding one cell.
inline int32_t columnOf(Bits cell) {
  const uint64_t low = cell.lowWord();
  const int32_t bit =
      low != 0 ? __builtin_ctzll(low) : 4 * kLaneWidth + __builtin_ctzll(cell.highWord());
  return bit / kLaneWidth + 1;
}

// The cells of `area` connected to `seed` through shared sides.
inline Bits connectedWithin(Bits seed, Bits area) {
  Bits grown = seed & area;
  for (;;) {
    const Bits next = (grown | sideNeighbours(grown)) & area;
    if (next == grown) return grown;
    grown = next;
  }
}

// A grid as one set of cells per colour and one of ojama.
struct BitGrid {
  std::array<Bits, kColourCount> colours{};  // colour k at index k − 1
  Bits ojama;
};

inline Bits occupiedCells(const BitGrid& grid) {
  return grid.colours[0] | grid.colours[1] | grid.colours[2] | grid.colours[3] | grid.ojama;
}

// True when some column has an empty cell below a filled one: adding row 1
// to a lane that is filled from row 1 up carries out of its top cell only.
inline bool hasFloatingCells(Bits occupied) {
  return static_cast<bool>(Bits::fromLanes(occupied.lanes() + inEveryColumn(0x0002u).lanes()) &
                           occupied);
}

// Topmost filled row of the column, 0 when it is empty.
inline int32_t columnHeight(Bits occupied, int32_t column) {
  const uint32_t lane = occupied.lanes()[column - 1];
  return 31 - __builtin_clz(lane | 1u);
}

BitGrid bitGridFromField(const Field& field);
// Every column's cells fall to the bottom, keeping their order. Returns the
// cells that fell, both where they were and where they landed.
Bits settleColumns(BitGrid& grid);

TAMADROP_SEARCH_END
