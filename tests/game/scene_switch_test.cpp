/*
 * Checks how scenes change: the scene manager is created on first use holding a title menu, and a
 * request is applied at the start of the next frame, leaving and destroying the old scene before
 * the new one runs. Only the last request before a switch counts, and an unknown id is logged and
 * gives the title menu. createScene is checked on its own for known and unknown ids, and a final
 * test shows held keys keep their state across a change of scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene_factory.h"
#include "game/scenes/scene_local_match_tokozeru.h"
#include "game/scenes/scene_local_select.h"
#include "game/scenes/scene_title.h"
#include "shell/game_loop.h"
#include "shell/scene_manager.h"
#include "tests/support/fresh_program_globals.h"
#include "tests/support/recording_scene.h"
#include "tests/support/shell_fixture.h"

namespace {

using SceneSwitchTest = ShellTest;
using Lines = std::vector<std::string>;

const std::string kTitleCaption = "text 60,60 ffffff Tamadrop";
const std::string kLocalFirstEntry = "text 80,100 ff0000 Player1 vs Player1（とこぜる）";

bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(SceneSwitchTest, FirstUseCreatesTheManagerWithAnEnteredTitleMenu) {
  // The request is stored but not applied; the manager is built at this first use.
  requestScene(sceneid::kLocalSelect);

  SceneManager& manager = sceneManager();
  EXPECT_EQ(manager.request, sceneid::kLocalSelect);
  EXPECT_EQ(manager.sceneParameter, "");
  auto* title = dynamic_cast<SceneTitle*>(manager.current.get());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->cursor, 0);
}

TEST_F(SceneSwitchTest, RequestTakesEffectAtTheStartOfTheNextFrame) {
  installRecordingScene().requests[2] = {sceneid::kLocalSelect};
  kit.requestClose(4);

  runGame(kit);

  const auto frames = callsByFrame(kit.calls());
  ASSERT_EQ(frames.size(), 5u);
  // Frame 2, where the request is made, still runs the old scene to the end.
  EXPECT_EQ(frames[2], (Lines{"clear", "scene update", "scene draw", "text 0,0 ffffff 0.0", "flip",
                              "sleep 17"}));
  ASSERT_GE(frames[3].size(), 4u);
  // After frame 3's clear the old scene is left, then destroyed, and the local menu draws its
  // first entry in red.
  EXPECT_EQ(frames[3][1], "scene leave");
  EXPECT_EQ(frames[3][2], "scene destroyed");
  EXPECT_EQ(frames[3][3], kLocalFirstEntry);
  // The request is cleared once applied.
  EXPECT_EQ(sceneManager().request, sceneid::kNoScene);
}

TEST_F(SceneSwitchTest, LastRequestBeforeTheSwitchWins) {
  // Both requests come on frame 1; the second replaces the first before the switch on frame 2, and
  // nothing is logged.
  installRecordingScene().requests[1] = {sceneid::kNetworkPlay, sceneid::kLocalSelect};
  kit.requestClose(3);

  runGame(kit);

  EXPECT_TRUE(contains(callsByFrame(kit.calls())[2], kLocalFirstEntry));
  EXPECT_EQ(log.text(), "");
}

TEST_F(SceneSwitchTest, UnknownSceneIsLoggedAndGivesTheTitleMenu) {
  // 99 stands for an id with no scene.
  installRecordingScene().requests[1] = {99};
  kit.requestClose(3);

  runGame(kit);

  EXPECT_EQ(log.text(), "error:未定義のシーン\n");
  // The title caption drawn on frame 2 shows the unknown id fell back to the title menu.
  EXPECT_TRUE(contains(callsByFrame(kit.calls())[2], kTitleCaption));
}

struct FactoryCase {
  SceneId id;
  bool localMenu;  // otherwise the title menu
  const char* logged;
};

const FactoryCase kFactoryCases[] = {
    {sceneid::kTitle, false, ""},
    {sceneid::kLocalSelect, true, ""},
    // Ids outside the table.
    {0, false, "error:未定義のシーン\n"},
    {8, false, "error:未定義のシーン\n"},
    {-1, false, "error:未定義のシーン\n"},
};

TEST(CreateScene, BuildsTheSceneOfEachIdAndTheTitleMenuForTheRest) {
  for (const FactoryCase& c : kFactoryCases) {
    // Each case has its own log capture, so each logged text belongs to that id only.
    SCOPED_TRACE(c.id);
    LogCapture log;
    std::unique_ptr<Scene> scene = createScene(c.id);
    if (c.localMenu) {
      EXPECT_NE(dynamic_cast<SceneLocalSelect*>(scene.get()), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<SceneTitle*>(scene.get()), nullptr);
    }
    EXPECT_EQ(log.text(), c.logged);
  }
}

// Keys held on frames 1 to 4 while the title hands over to the local menu on
// frame 2; the loop closes on frame 6.
struct HandoverCase {
  const char* name;
  std::vector<std::set<int32_t>> keys;
  bool soloPracticeChosen;
};

const HandoverCase kHandoverCases[] = {
    {"Enter held across the handover chooses nothing",
     {{keycode::kEnter}, {keycode::kEnter}, {keycode::kEnter}, {keycode::kEnter}},
     false},
    {"Enter pressed again on the local menu chooses its first entry",
     {{keycode::kEnter}, {keycode::kEnter}, {}, {keycode::kEnter}},
     true},
};

TEST_F(SceneSwitchTest, KeysKeepCountingAcrossASceneChange) {
  for (const HandoverCase& c : kHandoverCases) {
    SCOPED_TRACE(c.name);
    HeadlessKit freshKit;
    LogCapture freshLog;
    const FreshProgramGlobals fresh(&freshKit);
    for (size_t frame = 0; frame < c.keys.size(); ++frame) {
      freshKit.holdKeys(static_cast<int32_t>(frame + 1), c.keys[frame]);
    }
    freshKit.requestClose(6);

    runGame(freshKit);

    EXPECT_TRUE(contains(callsByFrame(freshKit.calls())[2], kLocalFirstEntry));
    EXPECT_EQ(freshLog.text(), "");
    const Scene* last = sceneManager().current.get();
    EXPECT_EQ(dynamic_cast<const SceneLocalMatchTokozeru*>(last) != nullptr, c.soloPracticeChosen);
  }
}

}  // namespace
