#pragma once

#include <array>

#include "engine/field.h"
#include "engine/game_core.h"

// What a computer opponent is shown of the match, from its own side.
struct AIView {
  Field ownField{};
  std::array<Pair, 3> ownPairs{};  // the pair it places next, then the two after it
  Field enemyField{};
  std::array<Pair, 3> enemyPairs{};
};

// A computer opponent: asked once per turn, it answers with one Action.
class ZeruAI {
 public:
  virtual ~ZeruAI() = default;
  virtual Action think(const AIView& view) = 0;
};
