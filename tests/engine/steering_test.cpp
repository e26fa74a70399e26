// Steering a pair before the turn and stepping the turn from the controls.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_state.h"
#include "engine/steering.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_media.h"

namespace {

// Target pose for one player's controls: column 1 to 6, row counted from the bottom, rotation 0 to
// 3 giving where the child sits (0 above, 1 right, 2 below, 3 left of the axis), and whether a
// quick turn is armed.
struct Pose {
  int32_t column, row, rotation;
  bool armed = false;
};

// Fixture that writes poses and fields straight into the GameState and checks them back; the
// steering calls take a player number (1 or 2), while these helpers take the 0-based index.
class SteeringTest : public MediaTest {
 protected:
  // Gives the player its field and fills the other player's field with
  // ojama, so that reading the wrong field shows.
  void setField(int32_t playerIndex, std::initializer_list<std::string_view> rows) {
    game.core.fields[playerIndex] = fieldFromRows(rows);
    game.core.fields[1 - playerIndex] = ojamaField();
  }

  // Overwrites only the pose fields, so a pose from one case never carries into the next.
  void setPose(int32_t playerIndex, Pose pose) {
    PlayerControl& control = game.controls[playerIndex];
    control.column = pose.column;
    control.row = pose.row;
    control.rotation = pose.rotation;
    control.quickTurnArmed = pose.armed;
  }

  // Checks armed too, so a Pose written without it also asserts the flag is cleared.
  void expectPose(int32_t playerIndex, Pose pose) {
    const PlayerControl& control = game.controls[playerIndex];
    EXPECT_EQ(control.column, pose.column);
    EXPECT_EQ(control.row, pose.row);
    EXPECT_EQ(control.rotation, pose.rotation);
    EXPECT_EQ(control.quickTurnArmed, pose.armed);
  }

  GameState game;
};

// A single empty row; every cell that no row string covers is empty as well.
const std::initializer_list<std::string_view> kEmptyRows = {"......"};

// Row strings run from the top down, so in a 13-row field the first string is row 13 and the last
// is row 1; a '1' or 'x' column of 12 cells reaches row 12.
TEST_F(SteeringTest, CanPlaceChecksTheAxisAndTheChildCell) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> rows;
    Pose pose;
    bool expected;
  } cases[] = {
      {"start position", kEmptyRows, {3, 12, 0}, true},
      {"child in the virtual row 14", kEmptyRows, {3, 13, 0}, true},
      {"axis in row 14", kEmptyRows, {3, 14, 2}, false},
      {"axis in row 0", kEmptyRows, {3, 0, 0}, false},
      {"axis in column 0", kEmptyRows, {0, 12, 1}, false},
      {"axis in column 7", kEmptyRows, {7, 12, 3}, false},
      {"child right of column 6", kEmptyRows, {6, 12, 1}, false},
      {"child left of column 1", kEmptyRows, {1, 12, 3}, false},
      {"axis cell occupied",
       {"......", "..1...", "..1...", "..1...", "..1...", "..1...", "..1...", "..1...", "..1...",
        "..1...", "..1...", "..1...", "..1..."},
       {3, 12, 0},
       false},
      {"child below occupied",
       {"......", "......", "..x...", "..x...", "..x...", "..x...", "..x...", "..x...", "..x...",
        "..x...", "..x...", "..x...", "..x..."},
       {3, 12, 2},
       false},
      {"child below free",
       {"......", "......", "......", "..x...", "..x...", "..x...", "..x...", "..x...", "..x...",
        "..x...", "..x...", "..x...", "..x..."},
       {3, 12, 2},
       true},
      {"child beside occupied",
       {"......", "...x..", "...x..", "...x..", "...x..", "...x..", "...x..", "...x..", "...x..",
        "...x..", "...x..", "...x..", "...x.."},
       {3, 12, 1},
       false},
  };
  // Each case rebuilds the field and pose, and player 2's field gets the rows while player 1's is
  // full of ojama, so a check against the wrong field fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setField(1, c.rows);
    setPose(1, c.pose);
    EXPECT_EQ(canPlace(game, 1), c.expected);
  }
}

// Walls trace: from {4,12,3} a right move puts the axis on (5,12), which is filled; from {3,12,2}
// the child lands on (4,11), filled; from {3,12,0} axis (4,12) and child (4,13) are free.
TEST_F(SteeringTest, MovesShiftTheColumnWhereThePairFits) {
  // Column 4 is filled up to row 11, column 5 up to row 12.
  const std::initializer_list<std::string_view> walls = {
      "......", "....x.", "...xx.", "...xx.", "...xx.", "...xx.", "...xx.",
      "...xx.", "...xx.", "...xx.", "...xx.", "...xx.", "...xx.",
  };
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> rows;
    int32_t playerNumber;
    bool right;
    Pose from;
    int32_t toColumn;
    bool moved;
  } cases[] = {
      {"right", kEmptyRows, 1, true, {3, 12, 0}, 4, true},
      {"left", kEmptyRows, 1, false, {3, 12, 0}, 2, true},
      {"right for player 2", kEmptyRows, 2, true, {3, 12, 0}, 4, true},
      {"left for player 2", kEmptyRows, 2, false, {3, 12, 0}, 2, true},
      {"right at column 6", kEmptyRows, 1, true, {6, 12, 0}, 6, false},
      {"left at column 1", kEmptyRows, 2, false, {1, 12, 2}, 1, false},
      {"child would leave the grid", kEmptyRows, 1, true, {5, 12, 1}, 5, false},
      {"axis row occupied", walls, 1, true, {4, 12, 3}, 4, false},
      {"child below the axis occupied", walls, 1, true, {3, 12, 2}, 3, false},
      {"pair fits above the wall", walls, 1, true, {3, 12, 0}, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Player number 1 or 2 maps to index 0 or 1 for the fixture helpers.
    const int32_t index = c.playerNumber - 1;
    setField(index, c.rows);
    setPose(index, c.from);
    media.sounds.clear();
    const bool moved = c.right ? moveRight(game, c.playerNumber) : moveLeft(game, c.playerNumber);
    EXPECT_EQ(moved, c.moved);
    // A move changes only the column: row, rotation and the unarmed flag must stay as they were,
    // even when the move fails.
    expectPose(index, {c.toColumn, c.from.row, c.from.rotation});
    // Only a successful move by player 1 plays Move; player 2's moves are always silent.
    const bool moveSound = c.moved && c.playerNumber == 1;
    EXPECT_EQ(media.sounds, moveSound ? std::vector<Sound>{Sound::Move} : std::vector<Sound>{});
  }
}

// The pose is whatever GameState starts with, and both moves must succeed from it while no sound
// is recorded.
TEST_F(SteeringTest, MovesAreSilentWhileSoundIsOff) {
  setField(0, kEmptyRows);
  game.soundEnabled = false;
  media.sounds.clear();
  EXPECT_TRUE(moveRight(game, 1));
  EXPECT_TRUE(moveLeft(game, 1));
  EXPECT_TRUE(media.sounds.empty());
}

// Kick traces: {6,12,0} turned clockwise puts the child on column 7, so the axis shifts to 5;
// {3,12,1} turned to 2 finds (3,11) filled and rises to row 13.
TEST_F(SteeringTest, RotationsTurnKickOrQuickTurn) {
  const std::initializer_list<std::string_view> twelfthRowBeside2 = {
      "......", ".x....", ".x....", ".x....", ".x....", ".x....", ".x....",
      ".x....", ".x....", ".x....", ".x....", ".x....", ".x....",
  };
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> rows;
    Pose from;
    bool clockwise;
    bool result;
    Pose to;
  } cases[] = {
      {"clockwise", kEmptyRows, {3, 12, 0}, true, true, {3, 12, 1}},
      {"counter-clockwise wraps", kEmptyRows, {3, 12, 0}, false, true, {3, 12, 3}},
      {"clockwise wraps", kEmptyRows, {3, 12, 3}, true, true, {3, 12, 0}},
      {"child outside on the right kicks left", kEmptyRows, {6, 12, 0}, true, true, {5, 12, 1}},
      {"child outside on the left kicks right", kEmptyRows, {1, 12, 2}, true, true, {2, 12, 3}},
      {"child below blocked kicks up",
       {"......", "......", "..x...", "..x...", "..x...", "..x...", "..x...", "..x...", "..x...",
        "..x...", "..x...", "..x...", "..x..."},
       {3, 12, 1},
       true,
       true,
       {3, 13, 2}},
      {"rotation 0 has no kick",
       {"..x...", "......", "......", "......", "......", "......", "......", "......", "......",
        "......", "......", "......", "......"},
       {3, 12, 1},
       false,
       false,
       {3, 12, 1}},
      {"blocked kick fails and disarms",
       {"....x.", "......", "......", "......", "......", "......", "......", "......", "......",
        "......", "......", "......", "......"},
       {6, 13, 0, true},
       true,
       false,
       {6, 13, 0}},
      {"rotation that is no quick turn disarms",
       kEmptyRows,
       {3, 12, 0, true},
       false,
       true,
       {3, 12, 3}},
      {"quick turn arms", twelfthRowBeside2, {1, 12, 0}, true, true, {1, 12, 0, true}},
      {"armed quick turn flips", twelfthRowBeside2, {1, 12, 0, true}, false, true, {1, 13, 2}},
      {"armed quick turn flips a pair hanging down",
       twelfthRowBeside2,
       {1, 12, 2, true},
       true,
       true,
       {1, 13, 0}},
      {"quick turn between two stacks",
       {"......", ".x.x..", ".x.x..", ".x.x..", ".x.x..", ".x.x..", ".x.x..", ".x.x..", ".x.x..",
        ".x.x..", ".x.x..", ".x.x..", ".x.x.."},
       {3, 12, 0},
       false,
       true,
       {3, 12, 0, true}},
      {"no quick turn in row 13",
       {".x....", "......", "......", "......", "......", "......", "......", "......", "......",
        "......", "......", "......", "......"},
       {1, 13, 0},
       true,
       false,
       {1, 13, 0}},
  };
  // Every case runs for both players to show that rotation reads each player's own field.
  for (int32_t playerNumber = 1; playerNumber <= 2; ++playerNumber) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", player " << playerNumber);
      const int32_t index = playerNumber - 1;
      setField(index, c.rows);
      setPose(index, c.from);
      media.sounds.clear();
      const bool result = c.clockwise ? rotateClockwise(game, playerNumber)
                                      : rotateCounterClockwise(game, playerNumber);
      EXPECT_EQ(result, c.result);
      expectPose(index, c.to);
      EXPECT_TRUE(media.sounds.empty());  // the scenes play the rotation sound
    }
  }
}

TEST_F(SteeringTest, MovesBetweenTwoRotationPressesKeepTheQuickTurnArmed) {
  // Column 2 is filled up to row 12: the pair at column 1 is walled in.
  setField(0, {"......", ".x....", ".x....", ".x....", ".x....", ".x....", ".x....", ".x....",
               ".x....", ".x....", ".x....", ".x....", ".x...."});
  setPose(0, {1, 12, 0});
  // canQuickTurn takes the 0-based index, unlike the rotate and move calls beside it.
  EXPECT_TRUE(canQuickTurn(game, 0));
  EXPECT_TRUE(rotateClockwise(game, 1));
  // Left would leave the grid and right hits the wall in column 2, so both moves fail, yet the
  // armed flag survives them.
  EXPECT_FALSE(moveLeft(game, 1));
  EXPECT_FALSE(moveRight(game, 1));
  expectPose(0, {1, 12, 0, true});
  // The second press flips the pair: rotation 0 becomes 2 and the axis rises to row 13, so the
  // child lands where the axis was.
  EXPECT_TRUE(rotateClockwise(game, 1));
  expectPose(0, {1, 13, 2, false});
}

// Each test drives stepTurn, which turns both players' controls into the turn's Actions.
class StepTurnTest : public SteeringTest {
 protected:
  // Gives the pair table that makes player 1's placement show colour 1 at the axis and colour 2
  // beside it.
  void SetUp() override { setNextTable(game.core, tableOf({}, {1, 2})); }

  void expectControlsReset() {
    for (const PlayerControl& control : game.controls) {
      EXPECT_EQ(control.column, 3);
      EXPECT_EQ(control.row, 12);
      EXPECT_EQ(control.rotation, 0);
      EXPECT_EQ(control.flag, -1);
      EXPECT_FALSE(control.quickTurnArmed);
    }
  }
};

TEST_F(StepTurnTest, TurnsTheControlsIntoActionsAndResetsThem) {
  // Flag 1, column 2, rotation 1, with row 13 and the armed flag set; only flag, column and
  // rotation reach the History, as {1, 2, 1} shows.
  game.controls[0] = {2, 13, 1, 1, true, "alice"};
  game.controls[1].column = 5;
  game.controls[1].rotation = 3;
  game.controls[1].flag = 0;
  media.sounds.clear();

  stepTurn(game);

  EXPECT_EQ(game.core.histories[0], (History{{1, 2, 1}}));
  // Flag 0 is a pass, recorded with player 2's column 5 and rotation 3.
  EXPECT_EQ(game.core.histories[1], (History{{0, 5, 3}}));
  // The pair falls to row 1: the axis on column 2, the child to its right on column 3.
  EXPECT_EQ(rowsOf(game.core.fields[0]), rowsOf({".12..."}));
  EXPECT_EQ(game.core.turn, 1);
  expectControlsReset();
  // Names are not part of the reset; player 2's name, never set here, reads "-".
  EXPECT_STREQ(game.controls[0].name, "alice");
  EXPECT_STREQ(game.controls[1].name, "-");
  EXPECT_EQ(media.sounds, std::vector<Sound>{Sound::Drop});
}

TEST_F(StepTurnTest, ARefusedTurnStillResetsTheControlsAndPlaysTheDrop) {
  game.controls[0].column = 5;
  game.controls[1].flag = 1;
  // The turn's Actions stay as the controls made them; nothing else changes.
  GameCore expected = game.core;
  // The unset flag stays -1, which makes the turn refused with player 1 named in the log.
  expected.actions = {Action{-1, 5, 0}, Action{1, 3, 0}};
  media.sounds.clear();
  LogCapture log;

  stepTurn(game);

  EXPECT_EQ(log.text(), "actionがセットされていない :player1\n");
  EXPECT_EQ(describeCore(game.core), describeCore(expected));
  // Even a refused turn resets the controls and plays Drop.
  expectControlsReset();
  EXPECT_EQ(media.sounds, std::vector<Sound>{Sound::Drop});
}

// A column 3 stack of height 10 plus a pair at the default column 3 fills row 12 there, so flag 1
// loses; flag 0 passes and survives.
TEST_F(StepTurnTest, TheTurnThatEndsTheMatchPlaysItsResult) {
  struct Case {
    const char* name;
    bool firstLoses, secondLoses;
    std::vector<Sound> sounds;
  } cases[] = {
      {"match goes on", false, false, {Sound::Drop}},
      {"player 1 loses", true, false, {Sound::Drop, Sound::Lose}},
      {"player 2 loses", false, true, {Sound::Drop, Sound::Win}},
      {"both lose", true, true, {Sound::Drop, Sound::Draw}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartMatch(game);
    const bool loses[] = {c.firstLoses, c.secondLoses};
    for (int32_t p = 0; p < 2; ++p) {
      stackOjama(game.core.fields[p], 3, 10);
      game.controls[p].flag = loses[p] ? 1 : 0;
    }
    media.sounds.clear();
    stepTurn(game);
    // The end sound is heard from player 1's side: Lose, Win or Draw follows Drop.
    EXPECT_EQ(media.sounds, c.sounds);
  }
}

// Once a player has Lost, stepTurn leaves the core, the controls and the sounds alone; unlike a
// refused turn, it does not reset the controls.
TEST_F(StepTurnTest, AfterALossNothingChangesAndNothingPlays) {
  stackOjama(game.core.fields[1], 3, 10);
  game.controls[1].flag = 1;
  game.controls[0].flag = 0;
  stepTurn(game);
  ASSERT_EQ(game.core.status[1], PlayerStatus::Lost);

  game.controls[0] = {5, 13, 2, 1, true, "-"};
  game.controls[1].flag = 1;
  const std::string before = describeCore(game.core);
  media.sounds.clear();
  stepTurn(game);
  EXPECT_EQ(describeCore(game.core), before);
  expectPose(0, {5, 13, 2, true});
  EXPECT_EQ(game.controls[0].flag, 1);
  EXPECT_TRUE(media.sounds.empty());
}

// Sound off silences Drop and Lose, but the loss and the reset still happen.
TEST_F(StepTurnTest, SoundOffSilencesTheTurn) {
  stackOjama(game.core.fields[0], 3, 10);
  game.controls[0].flag = 1;
  game.controls[1].flag = 0;
  game.soundEnabled = false;
  media.sounds.clear();
  stepTurn(game);
  EXPECT_EQ(game.core.status[0], PlayerStatus::Lost);
  expectControlsReset();
  EXPECT_TRUE(media.sounds.empty());
}

}  // namespace
