#include "ai/bits/bit_grid.h"

TAMADROP_SEARCH_BEGIN

namespace {

// In every column, the rows from its lowest empty cell up: x | −x keeps the
// lowest set bit of each lane and everything above it.
Bits fromLowestHoleUp(Bits occupied) {
  const Bits holes = ~occupied & kAllRows;
  return (holes | Bits::fromLanes(-holes.lanes())) & kAllRows;
}

}  // namespace

BitGrid bitGridFromField(const Field& field) {
  BitGrid grid;
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t row = 1; row <= kRows; ++row) {
      const int32_t code = field[cellIndex(column, row)];
      if (isColour(code)) grid.colours[code - 1] |= cellBit(column, row);
      if (code == kOjama) grid.ojama |= cellBit(column, row);
    }
  }
  return grid;
}

#if defined(TAMADROP_SEARCH_FAST)

namespace {

constexpr int32_t kLanesPerWord = 4;
constexpr uint64_t kLaneMask = 0xFFFFu;

// Rows 1..n of every lane, n being the number of filled cells in that lane.
uint64_t settledLayout(uint64_t occupied) {
  uint64_t layout = 0;
  for (int32_t lane = 0; lane < kLanesPerWord; ++lane) {
    const int32_t shift = kLaneWidth * lane;
    const int32_t filled = __builtin_popcountll((occupied >> shift) & kLaneMask);
    layout |= ((uint64_t{2} << filled) - 2) << shift;
  }
  return layout;
}

// The fall in one word of a set: its cells are gathered from the filled
// places and scattered into the settled layout, both in column-major order.
// A word in which nothing falls stays as it is.
class WordFall {
 public:
  WordFall(uint64_t occupied, bool moves)
      : occupied_(occupied), layout_(moves ? settledLayout(occupied) : occupied), moves_(moves) {}

  uint64_t apply(uint64_t cells) const {
    return moves_ ? _pdep_u64(_pext_u64(cells, occupied_), layout_) : cells;
  }
  uint64_t layout() const { return layout_; }

 private:
  uint64_t occupied_;
  uint64_t layout_;
  bool moves_;
};

Bits settle(Bits cells, const WordFall& low, const WordFall& high) {
  return Bits::fromWords(low.apply(cells.lowWord()), high.apply(cells.highWord()));
}

}  // namespace

Bits settleColumns(BitGrid& grid) {
  const Bits occupied = occupiedCells(grid);
  const Bits falling = fromLowestHoleUp(occupied);
  const Bits moving = occupied & falling;
  const WordFall low(occupied.lowWord(), moving.lowWord() != 0);
  const WordFall high(occupied.highWord(), moving.highWord() != 0);
  for (Bits& colour : grid.colours) colour = settle(colour, low, high);
  grid.ojama = settle(grid.ojama, low, high);
  return (occupied | Bits::fromWords(low.layout(), high.layout())) & falling;
}

#else

namespace {

constexpr int32_t kCompressRounds = 4;  // moves of 1, 2, 4 and 8 rows make any fall of up to 15

// A compress of every lane at once (after Hacker's Delight, 7–4): the cells
// of each lane move down over the empty places below them, keeping their
// order. A cell falls as many rows as there are empty places below it; round
// i moves the cells whose fall has bit i set by 2^i rows. Which cells move in
// each round depends only on the filled places, so it is worked out once for
// every kind of cell.
class ColumnCompress {
 public:
  // Bit 0 counts as filled, so that the cells land from row 1 up.
  explicit ColumnCompress(Bits occupied) {
    Bits::Lanes filled = (occupied | inEveryColumn(1)).lanes();
    Bits::Lanes holesBelow = ~filled << 1;
    for (int32_t round = 0; round < kCompressRounds; ++round) {
      // Bit `round` of the fall of every place: the parity of the holes below
      // it that are left for this round.
      Bits::Lanes fallBit = holesBelow ^ (holesBelow << 1);
      fallBit ^= fallBit << 2;
      fallBit ^= fallBit << 4;
      fallBit ^= fallBit << 8;
      const Bits::Lanes moving = fallBit & filled;
      filled = (filled ^ moving) | (moving >> (1 << round));
      holesBelow &= ~fallBit;
      if (Bits::fromLanes(moving)) moves_[moveCount_++] = {moving, 1 << round};
    }
    settled_ = Bits::fromLanes(filled) & kAllRows;
  }

  Bits apply(Bits cells) const {
    Bits::Lanes lanes = cells.lanes();
    for (int32_t i = 0; i < moveCount_; ++i) {
      const Bits::Lanes moving = lanes & moves_[i].places;
      lanes = (lanes ^ moving) | (moving >> moves_[i].rows);
    }
    return Bits::fromLanes(lanes);
  }

  // The filled places after the fall.
  Bits settled() const { return settled_; }

 private:
  // The rounds in which something moves: usually one or two, as falls of 4
  // rows or more are rare.
  struct Move {
    Bits::Lanes places;
    int32_t rows;
  };
  std::array<Move, kCompressRounds> moves_;
  int32_t moveCount_ = 0;
  Bits settled_;
};

}  // namespace

Bits settleColumns(BitGrid& grid) {
  const Bits occupied = occupiedCells(grid);
  const ColumnCompress compress(occupied);
  for (Bits& colour : grid.colours) colour = compress.apply(colour);
  grid.ojama = compress.apply(grid.ojama);
  return (occupied | compress.settled()) & fromLowestHoleUp(occupied);
}

#endif

TAMADROP_SEARCH_END
