#pragma once

#include <cstdint>
#include <random>

#include "ai/zeru_ai.h"
#include "engine/game_core.h"

// Places every pair at one of the 22 placements that keep both Zeru inside the
// grid, drawn by its own std::mt19937 seeded with std::seed_seq{seed, player
// number}. It looks at neither field, so it may well bury itself; the same
// seed and side give the same answers.
class RandomAI : public ZeruAI {
 public:
  RandomAI(uint32_t seed, int32_t playerNumber);
  Action think(const AIView& view) override;

 private:
  std::mt19937 engine_;
};

constexpr int32_t kInsidePlacements = 22;
// Placement 0..21: columns 1..6 with the child above, 1..5 child right,
// 1..6 child below, then 2..6 child left.
Action insidePlacement(int32_t number);
