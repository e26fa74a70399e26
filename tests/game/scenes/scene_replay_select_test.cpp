/*
 * Tests the replay selection scene through the fixture's kit, with input fed one frame at a time
 * and the outcome read from the scene manager's request and the scene parameter. Drops are
 * accepted only between enter and leave. A file dropped on a frame requests the replay player and
 * hands over the dropped path. Escape requests the title. Other keys request nothing, and drawing
 * emits exactly two white text calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/scene_replay_select.h"
#include "tests/game/scenes/replay_scene_fixture.h"

namespace {

using ReplaySelectTest = ReplaySceneTest;
using Paths = std::vector<std::string>;

TEST_F(ReplaySelectTest, AcceptsDropsFromEnterToLeave) {
  SceneReplaySelect scene;
  EXPECT_FALSE(kit.acceptingDrops());
  scene.enter();
  EXPECT_TRUE(kit.acceptingDrops());
  scene.leave();
  EXPECT_FALSE(kit.acceptingDrops());

  // A file dropped while no selection is shown is gone when the next one is.
  kit.dropFiles(kit.frame() + 1, {"late.rep"});
  // This frame runs after leave, so the drop that lands on it finds no scene to take it; the frame
  // after enter must still request nothing, which shows the drop was thrown away rather than held.
  frame(scene, {});
  scene.enter();
  frame(scene, {});
  EXPECT_EQ(sceneManager().request, sceneid::kNoScene);
}

// Drops listed on one frame, and the path the player is started with.
struct DropCase {
  const char* name;
  Paths dropped;
  std::string handedOver;
};

// One slash, 150 bytes, a slash, 150 bytes and ".rep" give 306 bytes, well past 255, so the case
// shows the path reaches the player without being cut.
const std::string kLongPath = "/" + std::string(150, 'd') + "/" + std::string(150, 'e') + ".rep";

const DropCase kDropCases[] = {
    {"a saved replay", {"./replay/Alice_vs_Bob_0000.rep"}, "./replay/Alice_vs_Bob_0000.rep"},
    {"the extension the prompt names", {"/home/me/match.zrp"}, "/home/me/match.zrp"},
    {"any other extension", {"/home/me/notes.txt"}, "/home/me/notes.txt"},
    {"no extension", {"/home/me/match"}, "/home/me/match"},
    {"a path longer than 255 bytes", {kLongPath}, kLongPath},
    {"two files at once: the one listed last", {"/a/first.rep", "/a/second.rep"}, "/a/second.rep"},
};

TEST_F(ReplaySelectTest, ADroppedFileStartsThePlayerWithItsPath) {
  for (const DropCase& c : kDropCases) {
    SCOPED_TRACE(c.name);
    // Each case gets fresh globals, so a request or parameter left by the previous case cannot
    // satisfy this case's checks.
    globals.renew();
    SceneReplaySelect scene;
    scene.enter();

    kit.dropFiles(kit.frame() + 1, c.dropped);
    frame(scene, {});

    EXPECT_EQ(sceneManager().request, sceneid::kPlayReplay);
    EXPECT_EQ(sceneParameter(), c.handedOver);
    // Even when two files arrive together, only the last path is handed over, and the kit keeps
    // none of them.
    EXPECT_EQ(kit.droppedCount(), 0) << "the other drops are forgotten";
    scene.leave();
  }
}

TEST_F(ReplaySelectTest, EscapeGoesBackToTheTitleEvenWithADropOnTheSameFrame) {
  SceneReplaySelect scene;
  scene.enter();
  setSceneParameter("before");

  frame(scene, {kEscape});
  EXPECT_EQ(sceneManager().request, sceneid::kTitle);
  // Escape alone leaves the scene parameter untouched.
  EXPECT_EQ(sceneParameter(), "before");

  frame(scene, {});
  kit.dropFiles(kit.frame() + 1, {"/a/match.rep"});
  frame(scene, {kEscape});
  EXPECT_EQ(sceneManager().request, sceneid::kTitle);
  // With a drop on the same frame, the title is still requested, but the dropped path has already
  // been written to the parameter.
  EXPECT_EQ(sceneParameter(), "/a/match.rep");
}

TEST_F(ReplaySelectTest, OtherKeysAndNoDropDoNothing) {
  SceneReplaySelect scene;
  scene.enter();

  press(scene, {{kRight}, {kLeft}, {kR}, {kDown}, {keycode::kEnter}});

  EXPECT_EQ(sceneManager().request, sceneid::kNoScene);
}

TEST_F(ReplaySelectTest, DrawsTheTitleAndThePromptInWhite) {
  SceneReplaySelect scene;
  scene.enter();
  kit.clearCalls();

  scene.draw();

  std::vector<std::string> drawn;
  for (const KitCall& call : kit.calls()) {
    // Any call other than text fails the test at once, so draw may emit nothing but the two lines.
    ASSERT_EQ(call.kind, CallKind::Text);
    drawn.push_back(std::to_string(call.x1) + "," + std::to_string(call.y1) + " " +
                    std::to_string(call.colour) + " " + call.text);
  }
  // The expected colour comes from makeColour itself rather than a literal, so the check holds
  // whatever packing makeColour uses.
  const std::string white = std::to_string(makeColour(255, 255, 255));
  EXPECT_EQ(drawn,
            (std::vector<std::string>{"60,60 " + white + " SelectReplay",
                                      "60,100 " + white + " ここにReplayファイル（.zrp）をD&D"}));
}

}  // namespace
