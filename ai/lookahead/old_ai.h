#pragma once

#include "ai/zeru_ai.h"
#include "base/log.h"
#include "engine/game_core.h"

// Tries every placement of its current pair and, unless the other side's
// chain ends within two turns, of the next two pairs, scores the resulting
// grids, and answers the first placement of the best line. Prints its
// working to the log, each think's lines in one write. Not reentrant: the
// count of printed grids is shared by the whole process.
class OldAI : public ZeruAI {
 public:
  Action think(const AIView& view) override;

 private:
  LogBatch working_;
};
