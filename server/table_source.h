#pragma once

#include <cstdint>
#include <optional>

#include "engine/game_core.h"

// The NextTable of each new match: random, or with a seed N the table that
// seed N + k gives for match k (counting from 0), the same one the match tool
// plays with that seed.
class TableSource {
 public:
  explicit TableSource(std::optional<uint32_t> seed) : seed_(seed) {}
  NextTable nextMatchTable();

 private:
  std::optional<uint32_t> seed_;
  uint32_t matchesDrawn_ = 0;
};
