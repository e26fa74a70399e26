#pragma once

#include "ai/zeru_ai.h"
#include "engine/field.h"
#include "engine/game_core.h"

// Plays a fixed opening on an empty field and stacks column 1 otherwise.
class TeikeiAI : public ZeruAI {
 public:
  Action think(const AIView& view) override;
};

// True when rows 1..12 hold nothing; the hidden row 13 is not looked at.
bool isFieldEmpty(const Field& field);
// The opening move, keyed by how the colours of the two pairs repeat.
Action chooseOpening(const Pair& current, const Pair& next);
