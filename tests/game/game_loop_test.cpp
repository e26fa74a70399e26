/*
 * Runs runGame against a HeadlessKit scripted frame by frame and checks the calls it records,
 * grouped per frame by callsByFrame with frames[0] holding any calls before frame 1. The tests
 * cover the order of steps in a frame, each way the loop can end, quitting from the title menu, a
 * run that fails on its first frame, the window settings given before init, a failed init, the
 * frame rate shown at the top left and the sleep that paces each frame. The expected sleeps match
 * frames due at 16, 33, 50, 66, 83, 100 and 116 ms, counted afresh in each window of sixty frames.
 */
#include "shell/game_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/scenes/scene_title.h"
#include "tests/support/fresh_program_globals.h"
#include "tests/support/recording_scene.h"
#include "tests/support/shell_fixture.h"

namespace {

using GameLoopTest = ShellTest;
using Lines = std::vector<std::string>;

// Counts exact matches of a whole line, not of a substring.
int32_t countOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(GameLoopTest, EachFrameClearsUpdatesDrawsShowsTheRateFlipsAndSleeps) {
  // The recording scene asks for the local menu on frame 2 and the close click comes on frame 3,
  // so frame 3 shows the close winning over the pending switch.
  installRecordingScene().requests[2] = {sceneid::kLocalSelect};
  kit.requestClose(3);

  EXPECT_EQ(runGame(kit), 0);

  const auto frames = callsByFrame(kit.calls());
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_TRUE(frames[0].empty());
  // Frame 1 starts at 0 ms and is due at 16, so it sleeps 16; frame 2 starts at 16 and is due at
  // 33, so it sleeps 17.
  EXPECT_EQ(frames[1], (Lines{"clear", "scene update", "scene draw", "text 0,0 ffffff 0.0", "flip",
                              "sleep 16"}));
  EXPECT_EQ(frames[2], (Lines{"clear", "scene update", "scene draw", "text 0,0 ffffff 0.0", "flip",
                              "sleep 17"}));
  // The close click is seen after clearing, before the pending switch and
  // the update; the scene is left but not destroyed.
  EXPECT_EQ(frames[3], (Lines{"clear", "scene leave"}));
  EXPECT_TRUE(kit.ended());
}

// How the loop can end on frame 3, and what had happened by then.
struct ExitCase {
  const char* name;
  void (*script)(HeadlessKit& kit, RecordingScene& scene);
  int32_t clears;
  int32_t updates;
};

const ExitCase kExitCases[] = {
    {"close button", [](HeadlessKit& kit, RecordingScene&) { kit.requestClose(3); }, 3, 2},
    {"message processing fails", [](HeadlessKit& kit, RecordingScene&) { kit.failMessages(3); }, 2,
     2},
    {"clearing fails", [](HeadlessKit& kit, RecordingScene&) { kit.failClear(3); }, 3, 2},
    {"update returns nonzero", [](HeadlessKit&, RecordingScene& scene) { scene.results[3] = 1; }, 3,
     3},
};

TEST_F(GameLoopTest, EveryExitLeavesTheSceneAndEndsTheKitWithoutShowingTheLastFrame) {
  for (const ExitCase& exitCase : kExitCases) {
    SCOPED_TRACE(exitCase.name);
    HeadlessKit freshKit;
    // Each case gets its own kit and program globals, so no frame count or scene carries over from
    // the previous case.
    const FreshProgramGlobals fresh(&freshKit);
    exitCase.script(freshKit, installRecordingScene());

    EXPECT_EQ(runGame(freshKit), 0);

    const Lines calls = describeCalls(freshKit.calls());
    EXPECT_EQ(countOf(calls, "clear"), exitCase.clears);
    EXPECT_EQ(countOf(calls, "scene update"), exitCase.updates);
    EXPECT_EQ(countOf(calls, "scene draw"), 2);
    EXPECT_EQ(countOf(calls, "flip"), 2);
    EXPECT_EQ(countOf(calls, "scene leave"), 1);
    // Leaving the scene is the very last call, after any clear of the final frame.
    EXPECT_EQ(calls.back(), "scene leave");
    EXPECT_TRUE(freshKit.ended());
  }
}

TEST_F(GameLoopTest, QuitFromTheTitleMenuEndsWithoutShowingThatFrame) {
  // Up on frame 1 wraps the title cursor to the last entry, quit; frame 2 releases it, and Enter
  // on frame 3 chooses it.
  kit.holdKeys(1, {keycode::kUp});
  kit.holdKeys(2, {});
  kit.holdKeys(3, {keycode::kEnter});

  EXPECT_EQ(runGame(kit), 0);

  const auto frames = callsByFrame(kit.calls());
  ASSERT_EQ(frames.size(), 4u);
  // The title's update returns -1 on frame 3, so that frame ends right after its clear, with
  // nothing drawn.
  EXPECT_EQ(frames[3], Lines{"clear"});
  EXPECT_EQ(countOf(frames[2], "text 80,160 ff0000 終了"), 1);
  EXPECT_TRUE(kit.ended());
}

TEST_F(GameLoopTest, FailingFirstFrameStillEntersAndLeavesATitleMenu) {
  kit.failMessages(1);

  EXPECT_EQ(runGame(kit), 0);

  // Failing messages on frame 1 ends the run before any recorded call, yet the scene manager
  // already holds a title menu.
  EXPECT_TRUE(kit.calls().empty());
  EXPECT_TRUE(kit.ended());
  EXPECT_NE(dynamic_cast<SceneTitle*>(sceneManager().current.get()), nullptr);
}

// Records the window settings and whether they came before init.
class SettingsKit : public HeadlessKit {
 public:
  // configure only stores the settings; init checks that they arrived first, using the title as
  // the sign since the defaults below leave it empty.
  void configure(const WindowSettings& given) override { settings = given; }
  int32_t init() override {
    configuredBeforeInit = !settings.title.empty();
    return HeadlessKit::init();
  }

  // Each default is the opposite of what the test expects, so every expectation shows a value
  // given by configure.
  WindowSettings settings{.title = "",
                          .allowSeveralInstances = false,
                          .runWhileInactive = false,
                          .windowed = false,
                          .kitLogFile = true,
                          .closeButtonOnlyRecorded = false};
  bool configuredBeforeInit = false;
};

TEST_F(GameLoopTest, StartUpConfiguresTheWindowBeforeInit) {
  SettingsKit settingsKit;
  // Failing messages on frame 1 ends the run as soon as start-up is done.
  settingsKit.failMessages(1);

  runGame(settingsKit);

  EXPECT_TRUE(settingsKit.configuredBeforeInit);
  EXPECT_EQ(settingsKit.settings.title, "Tamadrop");
  EXPECT_TRUE(settingsKit.settings.allowSeveralInstances);
  EXPECT_TRUE(settingsKit.settings.runWhileInactive);
  EXPECT_TRUE(settingsKit.settings.windowed);
  EXPECT_FALSE(settingsKit.settings.kitLogFile);
  EXPECT_TRUE(settingsKit.settings.closeButtonOnlyRecorded);
  // Hands the fixture's kit back through useKit before settingsKit, a local, is destroyed.
  useKit(&kit);
}

TEST_F(GameLoopTest, FailedInitReturnsMinusOneBeforeAnyFrame) {
  kit.failInit(true);

  EXPECT_EQ(runGame(kit), -1);

  EXPECT_EQ(kit.frame(), 0);
  EXPECT_TRUE(kit.calls().empty());
  // A failed init returns before any frame, and the kit is not ended.
  EXPECT_FALSE(kit.ended());
}

TEST_F(GameLoopTest, RateShowsZeroForTheFirstSixtyFramesThenTheMeasuredRate) {
  for (int32_t frame = 2; frame <= 61; ++frame) kit.addWork(frame, 40);
  kit.requestClose(63);

  runGame(kit);

  const auto frames = callsByFrame(kit.calls());
  for (int32_t frame = 1; frame <= 60; ++frame) {
    EXPECT_EQ(countOf(frames[frame], "text 0,0 ffffff 0.0"), 1) << "frame " << frame;
  }
  // Frame 1 ends at 0 ms and sleeps 16; frames 2 to 61 take 40 ms each.
  EXPECT_EQ(countOf(frames[61], "text 0,0 ffffff 24.8"), 1);
  // Frame 62 still shows the figure measured on frame 61.
  EXPECT_EQ(countOf(frames[62], "text 0,0 ffffff 24.8"), 1);
}

TEST_F(GameLoopTest, LateFrameDoesNotSleepAndTheNextOnesSleepLess) {
  kit.addWork(5, 20);
  kit.requestClose(8);

  runGame(kit);

  Lines sleeps;
  for (const std::string& line : describeCalls(kit.calls())) {
    if (line.starts_with("sleep")) sleeps.push_back(line);
  }
  // Frame 5 ends at 86 ms, 3 ms after its due time.
  EXPECT_EQ(sleeps,
            (Lines{"sleep 16", "sleep 17", "sleep 17", "sleep 16", "sleep 14", "sleep 16"}));
}

TEST_F(GameLoopTest, SchedulePerWindowIsKeptAcrossSixtyFrames) {
  kit.requestClose(121);

  runGame(kit);

  const auto frames = callsByFrame(kit.calls());
  EXPECT_EQ(countOf(frames[61], "text 0,0 ffffff 60.0"), 1);
  // Frame 60 starts at 983 and is due at 1000, so it sleeps 17; frame 61 starts a new window due
  // at 1016, so it sleeps 16.
  EXPECT_EQ(frames[60].back(), "sleep 17");
  EXPECT_EQ(frames[61].back(), "sleep 16");
  // Frame 120 ends at 2000 ms, two windows of 1000 ms, and frame 121 closes before sleeping.
  EXPECT_EQ(kit.nowMs(), 2000u);
}

}  // namespace
