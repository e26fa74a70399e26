/*
 * Checks how GameState is built and reset, using the MediaTest fixture's recording media to count
 * asset loads. restartMatch must return the core to a fresh GameCore apart from its next and ojama
 * tables, and reset each control while keeping its name. resetMatch acts on the core alone.
 * setControlName keeps at most 64 characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game_state.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"
#include "tests/support/recording_media.h"

namespace {

using GameStateTest = MediaTest;

// Expected values after resetControl: column 3, row 12, rotation 0, flag -1 and quick turn
// unarmed. Each test checks the name separately.
void expectResetControl(const PlayerControl& control) {
  EXPECT_EQ(control.column, 3);
  EXPECT_EQ(control.row, 12);
  EXPECT_EQ(control.rotation, 0);
  EXPECT_EQ(control.flag, -1);
  EXPECT_FALSE(control.quickTurnArmed);
}

// Gives every field that resetControl restores a value other than its reset value, so a test can
// see which fields were overwritten.
void scribble(PlayerControl& control) {
  control.column = 6;
  control.row = 13;
  control.rotation = 2;
  control.flag = 1;
  control.quickTurnArmed = true;
}

// The count grows per object, not once per process: a second GameState built after the first is
// destroyed loads again. Construction alone plays no sound.
TEST_F(GameStateTest, EveryConstructionLoadsTheAssetsOnce) {
  {
    const GameState game;
    EXPECT_EQ(media.loads, 1);
    EXPECT_STREQ(game.controls[0].name, "-");
    EXPECT_STREQ(game.controls[1].name, "-");
    EXPECT_TRUE(game.soundEnabled);
    EXPECT_TRUE(game.effects.empty());
  }
  const GameState second;
  EXPECT_EQ(media.loads, 2);
  EXPECT_TRUE(media.sounds.empty());
}

TEST_F(GameStateTest, RestartMatchKeepsNamesAndTablesAndResetsTheRest) {
  GameState game;
  const NextTable table = tableOf({{4, 1}, {2, 3}});
  const OjamaTable ojamaTable{2, 2, 4, 4, 6, 6};
  setNextTable(game.core, table);
  game.core.ojamaTable = ojamaTable;
  // A name exactly kNameCapacity long checks that a restart keeps a name at the capacity limit
  // whole.
  const std::string longName(kNameCapacity, 'n');
  setControlName(game.controls[0], "alice");
  setControlName(game.controls[1], longName);
  game.core.fields[0] = fieldFromRows({"1x...."});
  game.core.histories = {History{{1, 1, 0}}, History{{0, 3, 0}}};
  game.core.turn = 1;
  game.core.score[1] = 40;
  game.core.status[0] = PlayerStatus::Lost;
  for (PlayerControl& control : game.controls) scribble(control);

  restartMatch(game);

  GameCore fresh;
  setNextTable(fresh, table);
  fresh.ojamaTable = ojamaTable;
  // Matching describeCore output against a fresh core with the same tables shows that fields,
  // histories, turn, score and status all went back to their defaults.
  EXPECT_EQ(describeCore(game.core), describeCore(fresh));
  expectResetControl(game.controls[0]);
  expectResetControl(game.controls[1]);
  EXPECT_STREQ(game.controls[0].name, "alice");
  EXPECT_EQ(std::string(game.controls[1].name), longName);
}

TEST_F(GameStateTest, ResetMatchLeavesTheControlsAlone) {
  GameState game;
  setControlName(game.controls[1], "bob");
  scribble(game.controls[0]);
  // resetMatch receives only the core, so the scribbled control values must survive it.
  resetMatch(game.core);
  EXPECT_EQ(game.controls[0].column, 6);
  EXPECT_EQ(game.controls[0].row, 13);
  EXPECT_EQ(game.controls[0].rotation, 2);
  EXPECT_EQ(game.controls[0].flag, 1);
  EXPECT_TRUE(game.controls[0].quickTurnArmed);
  EXPECT_STREQ(game.controls[1].name, "bob");
}

TEST(PlayerControlTest, NamesKeepAtMost64Characters) {
  PlayerControl control;
  // Sixty-four 'a' plus eight more characters: only the first 64 are stored, and a later short
  // name fully replaces the long one.
  setControlName(control, std::string(64, 'a') + "overflow");
  EXPECT_EQ(std::string(control.name), std::string(64, 'a'));
  setControlName(control, "ab");
  EXPECT_STREQ(control.name, "ab");
}

TEST(PlayerControlTest, ResetKeepsTheName) {
  PlayerControl control;
  setControlName(control, "carol");
  scribble(control);
  resetControl(control);
  expectResetControl(control);
  EXPECT_STREQ(control.name, "carol");
}

}  // namespace
