#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/tournament/stats/game_record.h"

// The games of each two opponents that met, from the side of the one that
// appeared first.
struct Pairing {
  std::size_t first = 0;  // indexes into CrossTable::opponents, first < second
  std::size_t second = 0;
  std::int64_t wins = 0;
  std::int64_t draws = 0;
  std::int64_t losses = 0;

  std::int64_t games() const { return wins + draws + losses; }
};

struct CrossTable {
  std::vector<std::string> opponents;  // in the order they first appear, p1 before p2
  std::vector<Pairing> pairings;       // ordered by first, then second
};

CrossTable crossTable(std::span<const GameRecord> games);
