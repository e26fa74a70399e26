/*
 * Walks the replay scenes as the scene manager switches them: a file dropped on the selection
 * opens the player, Escape from the player returns to the selection, and Escape again reaches the
 * title. It checks that only the selection accepts dropped files, and that a file dropped while
 * the player runs is not taken by the next selection.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/scenes/scene_play_replay.h"
#include "game/scenes/scene_replay_select.h"
#include "game/scenes/scene_title.h"
#include "tests/game/scenes/replay_scene_fixture.h"
#include "tests/support/replay_samples.h"

namespace {

using ReplaySceneFlow = ReplaySceneTest;

TEST_F(ReplaySceneFlow, FromTheSelectionToThePlayerAndBack) {
  ASSERT_EQ(writeReplayFile("Alice_vs_Bob_0000.rep", sampleReplay("Alice", "Bob", 2)), 0);
  requestScene(sceneid::kReplaySelect);
  switchScene(sceneManager());
  Scene* select = sceneManager().current.get();
  ASSERT_NE(dynamic_cast<SceneReplaySelect*>(select), nullptr);
  ASSERT_TRUE(kit.acceptingDrops());

  // The drop arrives on the next frame; the selection turns it into a request for the player with
  // the path as parameter, which the log's param line shows.
  kit.dropFiles(kit.frame() + 1, {"Alice_vs_Bob_0000.rep"});
  frame(*select, {});
  switchScene(sceneManager());
  auto* player = dynamic_cast<ScenePlayReplay*>(sceneManager().current.get());
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(kit.acceptingDrops());
  EXPECT_STREQ(player->game.controls[0].name, "Alice");
  EXPECT_EQ(player->replayHistory1.size(), 2u);

  // A file dropped on the player is not taken by the next selection.
  kit.dropFiles(kit.frame() + 1, {"other.rep"});
  frame(*player, {kEscape});
  switchScene(sceneManager());
  select = sceneManager().current.get();
  ASSERT_NE(dynamic_cast<SceneReplaySelect*>(select), nullptr);
  EXPECT_TRUE(kit.acceptingDrops());
  frame(*select, {});
  EXPECT_EQ(sceneManager().request, sceneid::kNoScene);

  frame(*select, {kEscape});
  switchScene(sceneManager());
  EXPECT_NE(dynamic_cast<SceneTitle*>(sceneManager().current.get()), nullptr);
  EXPECT_FALSE(kit.acceptingDrops());
  EXPECT_EQ(log.text(),
            "param:Alice_vs_Bob_0000.rep\n"
            "リプレイをロードしました:Alice_vs_Bob_0000.rep\n");
}

}  // namespace
