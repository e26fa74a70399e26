#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game_core.h"
#include "engine/game_state.h"
#include "replay/replay_codec.h"

// A table in which neighbouring entries differ, so a shifted byte shows.
inline NextTable patternedTable() {
  NextTable table{std::array<Pair, NextTable::kSize>{}};
  for (int32_t entry = 0; entry < NextTable::kSize; ++entry) {
    table[entry] = {entry % 4 + 1, entry / 4 % 4 + 1};
  }
  return table;
}

// `turns` turns of varied Actions, including the never-placed flag -1 to show
// that bytes come back as signed values.
inline ReplayData sampleReplay(std::string name1, std::string name2, std::size_t turns) {
  ReplayData data;
  data.name1 = std::move(name1);
  data.name2 = std::move(name2);
  data.nextTable = patternedTable();
  data.ojamaBytes = {6, 5, 4, 3, 2, 1};
  for (std::size_t turn = 0; turn < turns; ++turn) {
    const auto t = static_cast<int32_t>(turn);
    data.history1.push_back({t % 3 - 1, t % 6 + 1, t % 4});
    data.history2.push_back({(t + 1) % 2, 6 - t % 6, (t + 3) % 4});
  }
  return data;
}

// A match as the scenes leave it when it ends, holding the replay's data.
inline void setUpMatch(GameState& game, const ReplayData& data) {
  setControlName(game.controls[0], data.name1);
  setControlName(game.controls[1], data.name2);
  game.core.nextTable = data.nextTable;
  for (std::size_t entry = 0; entry < data.ojamaBytes.size(); ++entry) {
    game.core.ojamaTable[entry] = data.ojamaBytes[entry];
  }
  game.core.histories = {data.history1, data.history2};
  game.core.turn = static_cast<int32_t>(data.history1.size());
}
