/*
 * Switches through the scene manager from the local match menu into solo practice and into a match
 * against the computer, then back with Escape. requestScene stores the choice and switchScene
 * applies it; the match against the computer takes its opponent from the scene parameter when
 * entered, so the parameter must be set before the switch. Neither round trip logs anything.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ai/teikei_ai.h"
#include "game/scene_factory.h"
#include "game/scenes/scene_local_match_ai.h"
#include "game/scenes/scene_local_match_tokozeru.h"
#include "game/scenes/scene_local_select.h"
#include "tests/support/local_match_fixture.h"

namespace {

using LocalSceneSwitch = LocalMatchTest;

TEST_F(LocalSceneSwitch, SoloPracticeComesAndGoesThroughTheSceneManager) {
  requestScene(sceneid::kLocalMatchTokozeru);
  switchScene(sceneManager());
  auto* solo = dynamic_cast<SceneLocalMatchTokozeru*>(sceneManager().current.get());
  ASSERT_NE(solo, nullptr);

  // Escape in either match asks for the local menu, which the next switchScene applies.
  frame(*solo, {kEscape});
  switchScene(sceneManager());

  EXPECT_NE(dynamic_cast<SceneLocalSelect*>(sceneManager().current.get()), nullptr);
  EXPECT_EQ(log.text(), "");
}

TEST_F(LocalSceneSwitch, TheMatchAgainstTheComputerReadsItsOpponentWhenEntered) {
  setSceneParameter("TeikeiAI");
  requestScene(sceneid::kLocalMatchAI);
  switchScene(sceneManager());
  auto* match = dynamic_cast<SceneLocalMatchAI*>(sceneManager().current.get());
  ASSERT_NE(match, nullptr);
  // The parameter "TeikeiAI" gives a TeikeiAI opponent.
  EXPECT_NE(dynamic_cast<TeikeiAI*>(match->opponent.get()), nullptr);

  frame(*match, {kEscape});
  switchScene(sceneManager());

  EXPECT_NE(dynamic_cast<SceneLocalSelect*>(sceneManager().current.get()), nullptr);
  EXPECT_EQ(log.text(), "");
}

}  // namespace
