/*
 * Checks the replay player: loading a file named by the scene parameter, stepping through its
 * turns, and what an unreadable file leaves behind. Golden replays are compared with a text
 * description of the core for each turn, plus one more entry for the start. Right replays the next
 * turn with its sounds, Left steps back one turn silently, R returns to the start silently, and
 * Escape asks for the selection scene. Each key acts once per press; on a frame with several keys
 * Escape wins, then Right. A file that fails to load leaves empty names and histories, draws a
 * notice, and lets only Escape act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_core.h"
#include "game/scenes/scene_play_replay.h"
#include "tests/game/scenes/replay_scene_fixture.h"
#include "tests/support/core_helpers.h"
#include "tests/support/replay_samples.h"

namespace {

using Sounds = std::vector<std::string>;
using PlayReplayTest = ReplaySceneTest;

// Takes the stem of one golden replay file as its parameter.
class GoldenPlaybackTest : public ReplaySceneTest,
                           public ::testing::WithParamInterface<std::string> {};

// Every press of Right shows the next position of the match and plays its
// sounds; once the end is shown, Right does nothing more.
TEST_P(GoldenPlaybackTest, RightStepsThroughEveryPositionToTheEnd) {
  const std::string path = goldenPath(GetParam());
  const std::vector<std::string> expected = positionsOf(path);
  ScenePlayReplay scene;
  enterPlayer(scene, path);
  const auto turns = static_cast<int32_t>(scene.replayHistory1.size());
  // One description per turn plus the starting position, so a replay of n turns gives n + 1.
  ASSERT_EQ(static_cast<int32_t>(expected.size()), turns + 1);
  EXPECT_EQ(describeCore(scene.game.core), expected[0]);

  for (int32_t turn = 1; turn <= turns; ++turn) {
    // Cleared each step, so sounds() holds only this turn's sounds, the first of which must be the
    // drop.
    kit.clearCalls();
    pressRight(scene, 1);
    ASSERT_EQ(describeCore(scene.game.core), expected[turn]) << "after turn " << turn;
    ASSERT_EQ(scene.replayTurn, turn);
    ASSERT_FALSE(sounds().empty()) << "after turn " << turn;
    ASSERT_EQ(sounds().front(), kDropSound);
  }
  const auto lost = [&](int32_t p) { return scene.game.core.status[p] == PlayerStatus::Lost; };
  EXPECT_TRUE(lost(0) || lost(1));

  kit.clearCalls();
  // Three extra presses past the end change nothing and stay silent.
  pressRight(scene, 3);
  EXPECT_EQ(describeCore(scene.game.core), expected.back());
  EXPECT_EQ(scene.replayTurn, turns);
  EXPECT_EQ(sounds(), Sounds{});
}

// Each stem becomes the test's name, so stems may hold only letters, digits and underscores, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(Golden, GoldenPlaybackTest, ::testing::ValuesIn(goldenStems()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// The golden matches end in a loss; this one only passes, far beyond the
// one-byte turn count of short files.
TEST_F(PlayReplayTest, AReplayOfMoreThan127TurnsPlaysToItsEnd) {
  ReplayData passing = sampleReplay("A", "B", 0);
  // Both sides pass 300 times at column 3, rotation 0, so the match runs all 300 turns.
  passing.history1.assign(300, Action{0, 3, 0});
  passing.history2 = passing.history1;
  ASSERT_EQ(writeReplayFile("long.rep", passing), 0);
  ScenePlayReplay scene;
  enterPlayer(scene, "long.rep");

  // One press more than there are turns, to show the end holds at 300.
  pressRight(scene, 301);

  EXPECT_EQ(scene.replayTurn, 300);
  EXPECT_EQ(scene.game.core.turn, 300);
  EXPECT_EQ(scene.game.core.histories[0], passing.history1);
}

// After `before` presses of Right, the keys of `frames`, one set per frame.
struct KeysCase {
  const char* name;
  int32_t before;
  std::vector<Keys> frames;
  // The replay turn the case ends on; the core must then match that turn's golden position.
  int32_t turnAfter;
  Sounds sounds;
  // The scene the case must have requested; none by default.
  SceneId request = sceneid::kNoScene;
};

const KeysCase kKeysCases[] = {
    {"Left right after entry does nothing", 0, {{kLeft}}, 0, {}},
    {"R right after entry does nothing", 0, {{kR}}, 0, {}},
    {"R and Left right after entry do nothing", 0, {{kR, kLeft}}, 0, {}},
    {"Left steps back one turn silently", 5, {{kLeft}}, 4, {}},
    {"Left then Right steps forward again with the turn's sound",
     5,
     {{kLeft}, {}, {kRight}},
     5,
     {kDropSound}},
    {"Left twice steps back two turns", 5, {{kLeft}, {}, {kLeft}}, 3, {}},
    {"Left from the first turn goes back to the start", 1, {{kLeft}}, 0, {}},
    {"R goes back to the start silently", 5, {{kR}}, 0, {}},
    {"R and Left on one frame: back to the start and no further", 5, {{kR, kLeft}}, 0, {}},
    {"Right and Left on one frame: only the step forward", 5, {{kRight, kLeft}}, 6, {kDropSound}},
    {"Right and R on one frame: only the step forward", 5, {{kRight, kR}}, 6, {kDropSound}},
    {"Right held for many frames plays one turn",
     0,
     std::vector<Keys>(40, {kRight}),
     1,
     {kDropSound}},
    {"Left held for many frames steps back once", 5, std::vector<Keys>(40, {kLeft}), 4, {}},
    {"Escape goes back to the selection and nothing else",
     5,
     {{kEscape, kRight, kLeft, kR}},
     5,
     {},
     sceneid::kReplaySelect},
};

TEST_F(PlayReplayTest, KeysStepForwardsBackwardsAndToTheStart) {
  const std::string path = goldenPath("OldAI_vs_TeikeiAI_7");
  const std::vector<std::string> expected = positionsOf(path);
  for (const KeysCase& c : kKeysCases) {
    SCOPED_TRACE(c.name);
    // Fresh globals for each case, so one case's scene request does not carry into the next.
    globals.renew();
    ScenePlayReplay scene;
    enterPlayer(scene, path);
    pressRight(scene, c.before);
    kit.clearCalls();

    frames(scene, c.frames);
    frame(scene, {});

    EXPECT_EQ(scene.replayTurn, c.turnAfter);
    EXPECT_EQ(describeCore(scene.game.core), expected[c.turnAfter]);
    EXPECT_EQ(sounds(), c.sounds);
    // Silent backward steps leave sound enabled for later forward steps.
    EXPECT_TRUE(scene.game.soundEnabled);
    EXPECT_EQ(sceneManager().request, c.request);
  }
}

TEST_F(PlayReplayTest, EnterLoadsTheFileNamedByTheSceneParameter) {
  // Deeper than one 255-byte path buffer.
  const std::filesystem::path folder =
      std::filesystem::path(std::string(120, 'a')) / std::string(120, 'b') / std::string(120, 'c');
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Alice_vs_Bob_0000.rep").string();
  ASSERT_GT(path.size(), 255u);
  const ReplayData saved = sampleReplay("Alice", "Bob", 3);
  ASSERT_EQ(writeReplayFile(path, saved), 0);
  ScenePlayReplay scene;
  // Leftover state that enter must reset.
  scene.game.core.turn = 9;
  scene.game.controls[0].column = 6;
  scene.replayTurn = 2;

  enterPlayer(scene, path);

  // The parameter is logged first, then the load, each with the full path.
  EXPECT_EQ(log.text(), "param:" + path + "\nリプレイをロードしました:" + path + "\n");
  EXPECT_STREQ(scene.game.controls[0].name, "Alice");
  EXPECT_STREQ(scene.game.controls[1].name, "Bob");
  EXPECT_EQ(scene.game.core.nextTable, saved.nextTable);
  EXPECT_EQ(scene.game.core.ojamaTable, (OjamaTable{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(scene.replayHistory1, saved.history1);
  EXPECT_EQ(scene.replayHistory2, saved.history2);
  EXPECT_EQ(scene.game.core.turn, 0);
  EXPECT_TRUE(scene.game.core.histories[0].empty());
  EXPECT_EQ(scene.game.controls[0].column, 3);
  EXPECT_EQ(scene.replayTurn, 0);
}

TEST_F(PlayReplayTest, NamesLongerThanAControlHoldsAreCutTo64Bytes) {
  const std::string longName(100, 'L');
  const std::string fullName(64, 'F');
  ASSERT_EQ(writeReplayFile("names.rep", sampleReplay(longName, fullName, 1)), 0);
  ScenePlayReplay scene;

  enterPlayer(scene, "names.rep");

  // 100 bytes are cut to the first 64, while exactly 64 bytes are kept whole.
  EXPECT_EQ(std::string(scene.game.controls[0].name), longName.substr(0, 64));
  EXPECT_EQ(std::string(scene.game.controls[1].name), fullName);
}

// The first bytes of a file that holds a replay.
std::string replayCutShort() {
  const std::vector<uint8_t> bytes = encodeReplay(sampleReplay("A", "B", 2));
  // Drops the last four bytes, so the file ends inside the replay data.
  return {bytes.begin(), bytes.end() - 4};
}

// A replay that reads well, followed by zeros up to one byte past the
// largest file the reader takes.
std::string replayPastTheLimit() {
  const std::vector<uint8_t> bytes = encodeReplay(sampleReplay("A", "B", 2));
  // The whole encoding; the zeros come from the case's size, through resize_file.
  return {bytes.begin(), bytes.end()};
}

struct UnreadableCase {
  const char* name;
  const char* path;
  std::optional<std::string> contents;  // none: the file does not exist
  std::uintmax_t size = 0;              // the contents lengthened with zeros; 0: not
};

// Every case must fail to load: a missing file, an empty one, a foreign one, a truncated replay,
// text long enough for the name and table fields, and a file one byte over kMaxReplayFileBytes.
const UnreadableCase kUnreadableCases[] = {
    {"a missing file", "missing.rep", std::nullopt},
    {"an empty file", "empty.rep", ""},
    {"a file that is not a replay", "picture.png", "\x89PNG\r\n\x1a\n and so on"},
    {"a replay cut short", "short.rep", replayCutShort()},
    {"a text long enough to hold names and tables", "notes.md",
     "# Notes\n\n" + std::string(400, 'x')},
    {"a file larger than any replay", "huge.rep", replayPastTheLimit(), kMaxReplayFileBytes + 1},
};

// Nothing is loaded, so the match is empty and only Escape acts; a notice
// over it says why.
TEST_F(PlayReplayTest, AnUnreadableFileGivesAnEmptyMatchThatOnlyEscapeLeaves) {
  for (const UnreadableCase& c : kUnreadableCases) {
    SCOPED_TRACE(c.name);
    globals.renew();
    // The temporary stream writes and closes the file at the end of the statement, before the
    // scene reads it.
    if (c.contents) std::ofstream(c.path, std::ios::binary) << *c.contents;
    // resize_file pads the file with zero bytes up to the size.
    if (c.size != 0) std::filesystem::resize_file(c.path, c.size);
    const std::string logBefore = log.text();
    ScenePlayReplay scene;
    enterPlayer(scene, c.path);

    // Only the lines added by this case's entry.
    const std::string logged = log.text().substr(logBefore.size());
    // rfind at position 0 tests a prefix: every case logs its parameter first, and only the
    // missing file's whole log is pinned.
    EXPECT_EQ(logged.rfind("param:" + std::string(c.path) + "\n", 0), 0u) << logged;
    if (!c.contents) {
      EXPECT_EQ(logged, "param:missing.rep\nオープンに失敗:missing.rep\n");
    }
    // Names are left empty, unlike the - shown by a fresh local match.
    EXPECT_STREQ(scene.game.controls[0].name, "");
    EXPECT_STREQ(scene.game.controls[1].name, "");
    EXPECT_TRUE(scene.replayHistory1.empty());
    EXPECT_TRUE(scene.replayHistory2.empty());
    const std::string before = describeCore(scene.game.core);

    // Each step and reset key, alone and together, leaves the core, turn and sounds untouched and
    // requests no scene.
    press(scene, {{kRight}, {kLeft}, {kR}, {kRight, kLeft, kR}});
    EXPECT_TRUE(drawsUnreadableNotice(scene));
    EXPECT_EQ(describeCore(scene.game.core), before);
    EXPECT_EQ(scene.replayTurn, 0);
    EXPECT_EQ(sounds(), Sounds{});
    EXPECT_EQ(sceneManager().request, sceneid::kNoScene);

    frame(scene, {kEscape});
    EXPECT_EQ(sceneManager().request, sceneid::kReplaySelect);
  }
}

TEST_F(PlayReplayTest, AReadableFileShowsNoNotice) {
  ScenePlayReplay scene;
  enterPlayer(scene, goldenPath("OldAI_vs_TeikeiAI_7"));
  EXPECT_FALSE(drawsUnreadableNotice(scene));
  // Stepping through turns does not bring the notice up either.
  pressRight(scene, 3);
  EXPECT_FALSE(drawsUnreadableNotice(scene));
}

// Outside bytes in the path reach the log escaped.
TEST_F(PlayReplayTest, APathWithControlBytesIsLoggedEscaped) {
  ScenePlayReplay scene;
  enterPlayer(scene, "m\x1b[2J.rep");
  // The file does not exist, so the parameter and the open failure are both logged, each with ESC
  // written as \x1b.
  EXPECT_EQ(log.text(), "param:m\\x1b[2J.rep\nオープンに失敗:m\\x1b[2J.rep\n");
}

TEST_F(PlayReplayTest, DrawShowsTheMatchWithItsNames) {
  ASSERT_EQ(writeReplayFile("names.rep", sampleReplay("Alice", "Bob", 1)), 0);
  ScenePlayReplay scene;
  enterPlayer(scene, "names.rep");

  scene.draw();

  // The match is drawn with each player's name from the file, prefixed 1P: and 2P:.
  const std::vector<std::string> drawn = texts();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "1P:Alice"), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "2P:Bob"), drawn.end());
}

}  // namespace
