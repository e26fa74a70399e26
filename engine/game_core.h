#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/field.h"

struct Pair {
  int32_t axisColour;
  int32_t childColour;
  bool operator==(const Pair&) const = default;
};

// The shared sequence of pairs. Default construction draws every colour
// from the non-deterministic random device.
struct NextTable {
  static constexpr int32_t kSize = 128;
  std::array<Pair, kSize> pairs;

  NextTable();
  explicit NextTable(const std::array<Pair, kSize>& entries) : pairs(entries) {}

  const Pair& operator[](int32_t index) const { return pairs[index]; }
  Pair& operator[](int32_t index) { return pairs[index]; }
  bool operator==(const NextTable&) const = default;
};

struct Action {
  int32_t flag = -1;  // -1 not set, 0 no placement, 1 place the current pair
  int32_t column = 0;
  int32_t rotation = 0;  // child 0 above, 1 right, 2 below, 3 left of the axis
  bool operator==(const Action&) const = default;
};

constexpr Action kUnsetAction{-1, 0, 0};

using History = std::vector<Action>;

constexpr int32_t kOjamaTableSize = 6;
using OjamaTable = std::array<int32_t, kOjamaTableSize>;
constexpr OjamaTable kDefaultOjamaTable{1, 2, 3, 4, 5, 6};

// What tables from outside (a server, a replay file) may hold: the four
// colours in every pair, and columns of the grid for the ojama.
bool isValidNextTable(const NextTable& table);
constexpr bool isValidOjamaColumn(int32_t column) {
  return column >= 1 && column <= kColumns;
}

enum class PlayerStatus : int32_t { Ready = 0, Chaining = 1, Lost = 2 };

// The state the rules work on; copied by value (Histories included).
struct GameCore {
  NextTable nextTable;
  std::array<Field, 2> fields{};
  int32_t turn = 0;
  std::array<History, 2> histories;
  std::array<Action, 2> actions;
  std::array<PlayerStatus, 2> status{};
  std::array<int32_t, 2> score{};
  std::array<int32_t, 2> scoreCarry{};
  std::array<int32_t, 2> chainCount{};
  std::array<int32_t, 2> pendingOjama{};
  std::array<int32_t, 2> incomingOjama{};
  std::array<int32_t, 2> ojamaCursor{};
  OjamaTable ojamaTable = kDefaultOjamaTable;

  GameCore();
};

void resetMatch(GameCore& core);
void setNextTable(GameCore& core, NextTable table);
History copyHistory(const GameCore& core, int32_t playerNumber);
// The match is over once either player has lost.
bool anyPlayerLost(const GameCore& core);
enum class MatchOutcome { Player1Won, Player2Won, Draw, Unfinished };
MatchOutcome matchOutcome(const GameCore& core);
// "player 1 won", "player 2 won", "draw" or "unfinished".
const char* outcomeText(MatchOutcome outcome);

// Number of pairs the player has placed: its Actions with flag 1.
int32_t placedPairCount(const History& history);
// The NextTable entry the player places next.
Pair currentPair(const GameCore& core, int32_t playerIndex);
// The pair the player places `ahead` placements after the current one (0: the
// current one). Only placements use up pairs, and the table wraps around.
Pair upcomingPair(const GameCore& core, int32_t playerIndex, int32_t ahead);
