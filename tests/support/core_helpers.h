#pragma once

#include <initializer_list>
#include <sstream>
#include <string>

#include "engine/game_core.h"
#include "tests/support/field_rows.h"

// A NextTable whose first entries are `first` and whose other entries are all
// `rest`.
inline NextTable tableOf(std::initializer_list<Pair> first, Pair rest = {3, 4}) {
  NextTable table;
  for (Pair& pair : table.pairs) pair = rest;
  int32_t index = 0;
  for (const Pair& pair : first) table[index++] = pair;
  return table;
}

inline History repeated(Action action, int32_t count) {
  return History(count, action);
}

// Every member of a GameCore as text, so that "nothing changed" can be
// checked in one comparison that names the member that did change.
inline std::string describeCore(const GameCore& core) {
  std::ostringstream out;
  out << "turn " << core.turn << "\nojamaTable";
  for (int32_t column : core.ojamaTable) out << ' ' << column;
  out << "\nnextTable";
  for (const Pair& pair : core.nextTable.pairs) out << ' ' << pair.axisColour << pair.childColour;
  for (int32_t p = 0; p < 2; ++p) {
    out << "\nplayer " << p << ": status " << static_cast<int32_t>(core.status[p]) << " score "
        << core.score[p] << " carry " << core.scoreCarry[p] << " chain " << core.chainCount[p]
        << " pending " << core.pendingOjama[p] << " incoming " << core.incomingOjama[p]
        << " cursor " << core.ojamaCursor[p] << " action {" << core.actions[p].flag << ','
        << core.actions[p].column << ',' << core.actions[p].rotation << "} history";
    for (const Action& a : core.histories[p]) {
      out << " {" << a.flag << ',' << a.column << ',' << a.rotation << '}';
    }
    out << '\n' << rowsOf(core.fields[p]);
  }
  return out.str();
}
