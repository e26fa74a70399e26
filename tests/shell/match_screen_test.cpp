/*
 * Checks match_screen drawing through the ScreenTest fixture, whose drawn() returns the kit calls
 * as text lines. drawCell maps a cell code to a zeru sheet cell, and drawField places cells on a
 * 30-pixel grid. drawMatch layers the back image, the fields, the steered and next pairs, the
 * scores, the frame, the ojama notices, the names, the counters and the effects, in that order.
 * fieldWith builds a Field from column, row and code triples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "shell/match_screen.h"
#include "tests/shell/screen_fixture.h"

namespace {

using MatchScreenTest = ScreenTest;
using Lines = std::vector<std::string>;

Field fieldWith(std::initializer_list<std::array<int32_t, 3>> cells) {
  Field field{};
  for (const auto& [column, row, code] : cells) setCell(field, column, row, code);
  return field;
}

// Only codes 1 to 4 (cells 0 to 3) and code 9 (cell 5) draw; every other listed code, including 0
// and -1, draws nothing.
TEST_F(MatchScreenTest, CellCodesPickTheirZeruCell) {
  const struct {
    int32_t code;
    const char* expected;  // nullptr: nothing drawn
  } cases[] = {
      {1, "image zeru#0 7,11"},
      {2, "image zeru#1 7,11"},
      {3, "image zeru#2 7,11"},
      {4, "image zeru#3 7,11"},
      {9, "image zeru#5 7,11"},
      {0, nullptr},
      {5, nullptr},
      {6, nullptr},
      {8, nullptr},
      {10, nullptr},
      {-1, nullptr},
  };
  for (const auto& c : cases) {
    kit.clearCalls();
    // drawCell takes x and y as pixel positions and draws there unchanged.
    drawCell(7, 11, c.code, assets);
    EXPECT_EQ(drawn(), c.expected ? Lines{c.expected} : Lines{}) << "code " << c.code;
  }
}

TEST_F(MatchScreenTest, FieldsAreDrawnColumnByColumnFromTheTopRow) {
  // Player 1's cell is at x=50+(column-1)*30, y=420-(row-1)*30, so column 6, row 13 lands at
  // 200,60; player 2 is shifted 360 to the right. Cells come column by column, top row first.
  const Field field = fieldWith({{6, 1, 4}, {1, 1, 2}, {2, 7, 3}, {1, 13, 1}, {6, 13, 9}});
  const struct {
    int32_t playerNumber;
    Lines expected;
  } cases[] = {
      {1,
       {"image zeru#0 50,60", "image zeru#1 50,420", "image zeru#2 80,240", "image zeru#5 200,60",
        "image zeru#3 200,420"}},
      {2,
       {"image zeru#0 410,60", "image zeru#1 410,420", "image zeru#2 440,240",
        "image zeru#5 560,60", "image zeru#3 560,420"}},
  };
  for (const auto& c : cases) {
    kit.clearCalls();
    drawField(field, c.playerNumber, assets);
    EXPECT_EQ(drawn(), c.expected) << "player " << c.playerNumber;
  }
}

// Draws the position's whole frame; an Effect that writes its label as text
// shows where the effects come.
class LabelEffect : public Effect {
 public:
  explicit LabelEffect(std::string label) : label_(std::move(label)) {}
  bool update() override { return false; }
  // Writing the label at 0,0 puts a line in drawn(), which shows when each effect is drawn
  // relative to the rest.
  void draw() override { kit().drawText(0, 0, 0, label_); }

 private:
  std::string label_;
};

TEST_F(MatchScreenTest, DrawsEveryPartOfTheMatchInOrder) {
  GameState game;
  std::array<Pair, NextTable::kSize> pairs{};  // code 0: a wrong index draws nothing
  pairs[126] = {1, 2};
  pairs[127] = {3, 4};
  pairs[0] = {2, 3};
  pairs[2] = {1, 3};
  pairs[3] = {2, 4};
  pairs[4] = {3, 1};
  setNextTable(game.core, NextTable(pairs));
  game.core.fields[0] = fieldWith({{1, 1, 1}, {1, 2, 9}, {2, 1, 4}});
  game.core.fields[1] = fieldWith({{6, 1, 2}, {4, 3, 3}});
  // Passes do not use up a pair.
  game.core.histories[0] = History(126, Action{1, 1, 0});
  // Player 1 has 128 actions, 2 of them passes, so 126 pairs are used: entry 126 is steered and
  // 127 then 0 come next. Player 2 has used 2 of 4, so it steers entry 2.
  game.core.histories[0].insert(game.core.histories[0].begin() + 40, Action{0, 0, 0});
  game.core.histories[0].push_back(Action{0, 0, 0});
  game.core.histories[1] = {{1, 2, 0}, {0, 0, 0}, {1, 5, 1}, {0, 0, 0}};
  game.controls[0].column = 3;
  game.controls[0].row = 13;
  game.controls[0].rotation = 0;
  game.controls[1].column = 6;
  game.controls[1].row = 5;
  game.controls[1].rotation = 3;
  game.core.score = {1234, 56};
  game.core.pendingOjama = {5, 0};
  game.core.incomingOjama = {8, 1};
  setControlName(game.controls[0], "alice");
  setControlName(game.controls[1], "bob");
  // In the expected calls, the parallel effects draw first, and from the sequential queue only its
  // head appears.
  game.effects.addSequential(std::make_unique<LabelEffect>("first in line"));
  game.effects.addSequential(std::make_unique<LabelEffect>("second in line"));
  game.effects.addParallel(std::make_unique<LabelEffect>("side by side 1"));
  game.effects.addParallel(std::make_unique<LabelEffect>("side by side 2"));

  drawMatch(game);

  // Player 1's axis at column 3, row 13 lands at 50+2*30=110, 420-12*30=60, with the child a row
  // higher at y 30. Player 2's axis at column 6, row 5 lands at 560,300, and rotation 3 puts the
  // child at 530. The first next pair sits at x 260 for player 1 and 350 for player 2. The second
  // sits 30 lower and 30 to the right for player 1 or to the left for player 2. Notice 13 is
  // pending 5 plus incoming 8, and the counters read incoming:pending.
  const Lines expected = {
      "image back 0,0",
      // fields
      "image zeru#5 50,390",
      "image zeru#0 50,420",
      "image zeru#3 80,420",
      "image zeru#2 500,360",
      "image zeru#1 560,420",
      // steered pairs, axis then child: entry 126 at row 13 (child above the
      // field), entry 2 turned left
      "image zeru#0 110,60",
      "image zeru#1 110,30",
      "image zeru#0 560,300",
      "image zeru#2 530,300",
      // next pairs, child then axis: player 1 entries 127 and 0, player 2
      // entries 3 and 4
      "image zeru#3 260,120",
      "image zeru#2 260,150",
      "image zeru#2 290,150",
      "image zeru#1 290,180",
      "image zeru#3 350,120",
      "image zeru#1 350,150",
      "image zeru#0 320,150",
      "image zeru#2 320,180",
      "text 260,400 #000000 1234",
      "text 290,430 #000000 56",
      "image frame 0,0",
      // notices: 13 for player 1, 1 for player 2
      "stretched ojama#1 50,20-86,56",
      "stretched ojama#1 78,20-114,56",
      "stretched ojama#0 106,20-142,56",
      "stretched ojama#0 410,20-446,56",
      "text 50,10 #ff0000 1P:alice",
      "text 410,10 #ff0000 2P:bob",
      "text 270,10 #ff0000 8:5",
      "text 340,10 #ff0000 1:0",
      "text 0,0 #000000 side by side 1",
      "text 0,0 #000000 side by side 2",
      "text 0,0 #000000 first in line",
  };
  EXPECT_EQ(drawn(), expected);
}

// Only the steered pairs are drawn from an empty position's fields: calls 1
// and 2 are player 1's axis and child, 3 and 4 player 2's.
TEST_F(MatchScreenTest, SteeredPairsStandWhereTheirRotationPutsTheChild) {
  // Rotation 0 puts the child one row above the axis (30 pixels up), 1 one column right, 2 one row
  // below and 3 one column left.
  const struct {
    int32_t column;
    int32_t row;
    int32_t rotation;
    Lines player1;
    Lines player2;
  } cases[] = {
      {3,
       12,
       0,
       {"image zeru#0 110,90", "image zeru#1 110,60"},
       {"image zeru#0 470,90", "image zeru#1 470,60"}},
      {1,
       5,
       1,
       {"image zeru#0 50,300", "image zeru#1 80,300"},
       {"image zeru#0 410,300", "image zeru#1 440,300"}},
      {6,
       2,
       2,
       {"image zeru#0 200,390", "image zeru#1 200,420"},
       {"image zeru#0 560,390", "image zeru#1 560,420"}},
      {2,
       7,
       3,
       {"image zeru#0 80,240", "image zeru#1 50,240"},
       {"image zeru#0 440,240", "image zeru#1 410,240"}},
  };
  GameState game;
  std::array<Pair, NextTable::kSize> pairs;
  pairs.fill({1, 2});
  setNextTable(game.core, NextTable(pairs));
  for (const auto& c : cases) {
    for (PlayerControl& control : game.controls) {
      control.column = c.column;
      control.row = c.row;
      control.rotation = c.rotation;
    }
    kit.clearCalls();
    drawMatch(game);
    const Lines calls = drawn();
    // calls[0] is the back image, so the two slices start at 1 and 3.
    EXPECT_EQ(Lines(calls.begin() + 1, calls.begin() + 3), c.player1) << "rotation " << c.rotation;
    EXPECT_EQ(Lines(calls.begin() + 3, calls.begin() + 5), c.player2) << "rotation " << c.rotation;
  }
}

}  // namespace
