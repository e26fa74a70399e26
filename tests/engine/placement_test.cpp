/*
 * Tests placePair, which drops the player's current pair into that player's field using the
 * action's column and rotation. It returns the row where the axis lands, or -1 when the axis is
 * lost. Each piece falls in its own column, and a piece outside columns 1 to 6 or above a full
 * column is lost while its partner may still land. The table entry placed is the player's count of
 * past placements modulo 128, and passes do not count.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "engine/game_core.h"
#include "engine/placement.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"

namespace {

// expectedRow is the value placePair must return, -1 where the axis is lost. expectedRows is the
// whole field afterwards.
struct PlacementCase {
  const char* name;
  Action action;
  int32_t expectedRow;
  std::initializer_list<std::string_view> expectedRows;
};

// Places the pair {axis 1, child 2} for player index 1 and checks the field.
void checkPlacements(std::initializer_list<std::string_view> start,
                     std::initializer_list<PlacementCase> cases) {
  // Each case gets a fresh core whose table entries all hold the pair {1, 2}, so every placement
  // uses the same pieces. Player index 0's field must stay empty throughout.
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    setNextTable(core, tableOf({}, {1, 2}));
    core.fields[1] = fieldFromRows(start);
    core.actions[1] = c.action;
    EXPECT_EQ(placePair(core, 1), c.expectedRow);
    EXPECT_EQ(rowsOf(core.fields[1]), rowsOf(c.expectedRows));
    EXPECT_EQ(core.fields[0], Field{});
  }
}

// The axis in column 3 lands on the two ojama, in row 3. Each child falls on its own: with
// rotation 1 it drops to row 1 of column 4 instead of staying level with the axis. With rotation 2
// the child lands first in row 3, which pushes the axis up to row 4. Rotation 4 behaves like
// rotation 0.
TEST(PlacePair, EachRotationPutsTheChildBesideTheAxis) {
  // Column 2 holds one ojama, column 3 two, column 4 none.
  checkPlacements(
      {"..x...", ".xx..."},
      {
          {"rotation 0: child above", {1, 3, 0}, 3, {"..2...", "..1...", "..x...", ".xx..."}},
          {"rotation 1: child right, landing on its own",
           {1, 3, 1},
           3,
           {"..1...", "..x...", ".xx2.."}},
          {"rotation 2: child below lands first",
           {1, 3, 2},
           4,
           {"..1...", "..2...", "..x...", ".xx..."}},
          {"rotation 3: child left", {1, 3, 3}, 3, {"..1...", ".2x...", ".xx..."}},
          {"any other rotation value: child above",
           {1, 3, 4},
           3,
           {"..2...", "..1...", "..x...", ".xx..."}},
      });
}

// A piece outside the grid simply disappears while its partner still lands. The return value is -1
// whenever the axis is the lost piece, even if the child lands.
TEST(PlacePair, ZeruOutsideColumnsOneToSixAreLost) {
  checkPlacements({"......"},
                  {
                      {"child right of column 6", {1, 6, 1}, 1, {".....1"}},
                      {"child left of column 1", {1, 1, 3}, 1, {"1....."}},
                      {"axis in column 0", {1, 0, 0}, -1, {"......"}},
                      {"axis in column 7", {1, 7, 0}, -1, {"......"}},
                      {"axis in column 7, child in column 6", {1, 7, 3}, -1, {".....2"}},
                      {"axis in column 0, child in column 1", {1, 0, 1}, -1, {"2....."}},
                  });
}

TEST(PlacePair, ZeruAboveAFullColumnAreLost) {
  // Column 1 holds 12 ojama, column 2 is full.
  const std::initializer_list<std::string_view> start = {
      ".x....", "xx....", "xx....", "xx....", "xx....", "xx....", "xx....",
      "xx....", "xx....", "xx....", "xx....", "xx....", "xx....",
  };
  // Row 13 is the last cell a piece can take. In column 1, whichever piece of the pair lands first
  // takes it and the other is lost. With rotation 2 the child lands first, so the call returns -1.
  // With rotation 1 the axis keeps row 13 while the child meets full column 2.
  checkPlacements(start, {
                             {"axis fills row 13, child lost",
                              {1, 1, 0},
                              13,
                              {"1x....", "xx....", "xx....", "xx....", "xx....", "xx....", "xx....",
                               "xx....", "xx....", "xx....", "xx....", "xx....", "xx...."}},
                             {"child fills row 13, axis lost",
                              {1, 1, 2},
                              -1,
                              {"2x....", "xx....", "xx....", "xx....", "xx....", "xx....", "xx....",
                               "xx....", "xx....", "xx....", "xx....", "xx....", "xx...."}},
                             {"child beside into a full column",
                              {1, 1, 1},
                              13,
                              {"1x....", "xx....", "xx....", "xx....", "xx....", "xx....", "xx....",
                               "xx....", "xx....", "xx....", "xx....", "xx....", "xx...."}},
                             {"both into a full column", {1, 2, 0}, -1, start},
                         });
}

TEST(PlacePair, PlacesTheEntryCountedByPlacementsModulo128) {
  struct Case {
    int32_t placements;
    int32_t passes;
    int32_t entry;
  } cases[] = {{0, 0, 0}, {1, 3, 1}, {127, 0, 127}, {128, 0, 0}, {128, 7, 0}, {129, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.placements << " placements, " << c.passes << " passes");
    GameCore core;
    NextTable table = tableOf({}, {3, 4});
    table[c.entry] = {1, 2};
    setNextTable(core, table);
    History history = repeated({1, 4, 0}, c.placements);
    // Passes, encoded with flag 0, go into the middle of the history, so the count must skip
    // passes between placements and not just trailing ones.
    history.insert(history.begin() + history.size() / 2, c.passes, Action{0, 4, 0});
    core.histories[1] = history;
    core.histories[0] = repeated({1, 4, 0}, 5);  // the other player's pace does not matter
    core.actions[1] = {1, 1, 0};
    placePair(core, 1);
    EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"2.....", "1....."}));
  }
}

}  // namespace
