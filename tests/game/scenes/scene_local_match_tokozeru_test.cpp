/*
 * Drives the local two-player scene frame by frame through a fixture and checks three things:
 * where each player's pair sits, which sounds play and when turns run. Each test enters a fresh
 * scene and may overwrite the two fields with rows. It then clears the recorded calls, so only the
 * frames under test are heard, and feeds one key set per frame. Both pairs follow the same keys,
 * but each moves against its own field, and only player 1's results make a sound. Turns run only
 * on Down or P, never on steering keys, and do nothing once player 1 has lost.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_core.h"
#include "game/scenes/scene_local_match_tokozeru.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"
#include "tests/support/local_match_fixture.h"

namespace {

using Rows = std::initializer_list<std::string_view>;
using Sounds = std::vector<std::string>;
using SoloTest = LocalMatchTest;

// Column 3 filled up to row 11 and a Zeru hanging in row 13: from rotation 1
// at (3, 12) a turn to rotation 2 finds the cell below taken and the kick up
// blocked, so it fails.
const Rows kNoRoomBelow = {"..x...", "......", "..x...", "..x...", "..x...", "..x...", "..x...",
                           "..x...", "..x...", "..x...", "..x...", "..x...", "..x..."};
// Every row has its fourth cell taken, so a pair at column 3 cannot move Right to column 4.
const Rows kColumn4Full = {"...x..", "...x..", "...x..", "...x..", "...x..", "...x..",
                           "...x..", "...x..", "...x..", "...x..", "...x..", "...x.."};
// One empty row, so nothing blocks either pair.
const Rows kEmptyField = {"......"};

// A pair's column and rotation compared as a whole, so a failed check reports both at once.
struct Pose {
  int32_t column;
  int32_t rotation;
  bool operator==(const Pose&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a Pose in failure
// messages.
void PrintTo(const Pose& pose, std::ostream* out) {
  *out << "column " << pose.column << " rotation " << pose.rotation;
}

// One steering check: a field for each player, the key set of each frame, the pose each pair must
// end in, and the sounds heard, in order.
struct SteeringCase {
  const char* name;
  Rows field1;
  Rows field2;
  std::vector<Keys> frames;
  Pose pose1;
  Pose pose2;
  Sounds sounds;
};

// A frame with every key released; X must be released between two presses to turn twice, since a
// held X turns only once.
const Keys kNone = {};

// Pairs start at column 3, rotation 0, and rotation counts clockwise turns from 0 to 3, so Z gives
// 3. Held Right moves on its first frame, then on frame 21 and every second frame after it. So 23
// frames give 3 + 3 = column 6, and 20 frames give only column 4.
const SteeringCase kSteeringCases[] = {
    {"Right moves both pairs", kEmptyField, kEmptyField, {{kRight}}, {4, 0}, {4, 0}, {kMoveSound}},
    {"Left moves both pairs", kEmptyField, kEmptyField, {{kLeft}}, {2, 0}, {2, 0}, {kMoveSound}},
    {"X turns both pairs clockwise",
     kEmptyField,
     kEmptyField,
     {{kX}},
     {3, 1},
     {3, 1},
     {kRotateSound}},
    {"Z turns both pairs counter-clockwise",
     kEmptyField,
     kEmptyField,
     {{kZ}},
     {3, 3},
     {3, 3},
     {kRotateSound}},
    {"each side moves on its own field: player 2 blocked",
     kEmptyField,
     kColumn4Full,
     {{kRight}},
     {4, 0},
     {3, 0},
     {kMoveSound}},
    {"each side moves on its own field: player 1 blocked, no sound",
     kColumn4Full,
     kEmptyField,
     {{kRight}},
     {3, 0},
     {4, 0},
     {}},
    {"a failed turn of player 1 is silent",
     kNoRoomBelow,
     kEmptyField,
     {{kX}, kNone, {kX}},
     {3, 1},
     {3, 2},
     {kRotateSound}},
    {"player 2's turns are never heard, failed or not",
     kEmptyField,
     kNoRoomBelow,
     {{kX}, kNone, {kX}},
     {3, 2},
     {3, 1},
     {kRotateSound, kRotateSound}},
    {"Right and Left on one frame: back in place, two move sounds",
     kEmptyField,
     kEmptyField,
     {{kRight, kLeft}},
     {3, 0},
     {3, 0},
     {kMoveSound, kMoveSound}},
    {"held Right moves on frames 1, 21 and 23",
     kEmptyField,
     kEmptyField,
     std::vector<Keys>(23, {kRight}),
     {6, 0},
     {6, 0},
     {kMoveSound, kMoveSound, kMoveSound}},
    {"held Right has not repeated by frame 20",
     kEmptyField,
     kEmptyField,
     std::vector<Keys>(20, {kRight}),
     {4, 0},
     {4, 0},
     {kMoveSound}},
    {"held X turns once",
     kEmptyField,
     kEmptyField,
     std::vector<Keys>(25, {kX}),
     {3, 1},
     {3, 1},
     {kRotateSound}},
};

TEST_F(SoloTest, KeysSteerBothPairsAndOnlyPlayerOneIsHeard) {
  for (const SteeringCase& c : kSteeringCases) {
    SCOPED_TRACE(c.name);
    SceneLocalMatchTokozeru scene;
    scene.enter();
    // Set after enter, because enter resets both fields.
    scene.game.core.fields[0] = fieldFromRows(c.field1);
    scene.game.core.fields[1] = fieldFromRows(c.field2);
    // Drops what enter recorded, so sounds() holds only the steered frames.
    kit.clearCalls();

    frames(scene, c.frames);
    frame(scene, {});

    const auto pose = [&](int32_t p) {
      return Pose{scene.game.controls[p].column, scene.game.controls[p].rotation};
    };
    EXPECT_EQ(pose(0), c.pose1);
    EXPECT_EQ(pose(1), c.pose2);
    EXPECT_EQ(sounds(), c.sounds);
    // Steering alone never runs a turn.
    EXPECT_EQ(scene.game.core.turn, 0);
  }
}

TEST_F(SoloTest, AMutedMatchTurnsThePairsSilently) {
  SceneLocalMatchTokozeru scene;
  scene.enter();
  scene.game.soundEnabled = false;
  kit.clearCalls();

  frame(scene, {kX});

  EXPECT_EQ(scene.game.controls[0].rotation, 1);
  EXPECT_EQ(sounds(), Sounds{});
}

TEST_F(SoloTest, DownAndPOnOneFrameRunAPlacingTurnThenAPassingOne) {
  SceneLocalMatchTokozeru scene;
  scene.enter();
  kit.clearCalls();

  frame(scene, {kRight, kX, kDown, kP});

  // Right and X land before Down, so the placing turn records flag 1 at column 4, rotation 1. The
  // pair is then back at column 3, rotation 0, and P records a pass there as flag 0. Both sides
  // take the same action, and each of the two turns plays the drop sound.
  const History expected = {{1, 4, 1}, {0, 3, 0}};
  EXPECT_EQ(scene.game.core.histories[0], expected);
  EXPECT_EQ(scene.game.core.histories[1], expected);
  EXPECT_EQ(scene.game.core.turn, 2);
  EXPECT_EQ(sounds(), (Sounds{kMoveSound, kRotateSound, kDropSound, kDropSound}));
}

TEST_F(SoloTest, EscapeOnlyLeavesForTheLocalMenu) {
  SceneLocalMatchTokozeru scene;
  scene.enter();
  kit.clearCalls();

  frame(scene, {kEscape, kRight, kX, kDown, kP});

  // Escape is read first and ends the frame: the other keys neither move the pair nor run a turn,
  // and nothing is heard.
  EXPECT_EQ(sceneManager().request, sceneid::kLocalSelect);
  EXPECT_EQ(scene.game.controls[0].column, 3);
  EXPECT_EQ(scene.game.controls[0].rotation, 0);
  EXPECT_EQ(scene.game.core.turn, 0);
  EXPECT_EQ(sounds(), Sounds{});
}

TEST_F(SoloTest, AfterALossTurnsDoNothingButThePairsStillMove) {
  SceneLocalMatchTokozeru scene;
  scene.enter();
  stackOjama(scene.game.core.fields[0], 3, 11);
  // One placing turn on the stacked field makes player 1 lose.
  frame(scene, {kDown});
  ASSERT_EQ(scene.game.core.status[0], PlayerStatus::Lost);
  // The whole core as text, so any change by a later turn would show.
  const std::string before = describeCore(scene.game.core);
  kit.clearCalls();

  frames(scene, {{kDown}, {}, {kP}, {}, {kDown, kP}});
  EXPECT_EQ(describeCore(scene.game.core), before);
  EXPECT_EQ(sounds(), Sounds{});

  // Steering still reaches both pairs, and player 1's move is still heard.
  frame(scene, {kRight});
  EXPECT_EQ(scene.game.controls[0].column, 4);
  EXPECT_EQ(scene.game.controls[1].column, 4);
  EXPECT_EQ(sounds(), Sounds{kMoveSound});
}

TEST_F(SoloTest, EnterStartsAFreshMatchOnTheDrawnTable) {
  SceneLocalMatchTokozeru scene;
  // The table drawn at construction must survive enter, while everything set below is reset.
  const NextTable drawn = scene.game.core.nextTable;
  scene.game.core.turn = 4;
  stackOjama(scene.game.core.fields[1], 2, 5);
  scene.game.controls[0].column = 6;
  scene.game.controls[1].flag = 1;

  scene.enter();

  EXPECT_EQ(scene.game.core.turn, 0);
  EXPECT_EQ(rowsOf(scene.game.core.fields[1]), rowsOf({"......"}));
  EXPECT_EQ(scene.game.core.nextTable, drawn);
  EXPECT_EQ(scene.game.controls[0].column, 3);
  // -1 is the flag before any action, next to 0 for a pass and 1 for a placement.
  EXPECT_EQ(scene.game.controls[1].flag, -1);
  EXPECT_STREQ(scene.game.controls[0].name, "-");
  EXPECT_STREQ(scene.game.controls[1].name, "-");
}

}  // namespace
