/*
 * Drives the scene of a local match against a built-in AI in a headless kit. The scene parameter
 * picks the opponent's class and the name of player 2; anything that does not match exactly falls
 * back to OldAI and logs two lines. Keys steer only player 1. Down commits a turn, and the
 * opponent is asked once, about the position before that turn. A ScriptedOpponent swapped in after
 * enter records the views it is given and answers from a fixed list. Once someone loses, the scene
 * stops playing, saves one replay and ignores every key but Escape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_core.h"
#include "game/scenes/scene_local_match_ai.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"
#include "tests/support/local_match_fixture.h"
#include "tests/support/opponent_class.h"
#include "tests/support/scripted_opponent.h"

namespace {

using Sounds = std::vector<std::string>;

class MatchAITest : public LocalMatchTest {
 protected:
  // Enters the scene with the parameter and lets `script` answer for player 2.
  ScriptedOpponent& enterWithScript(SceneLocalMatchAI& scene, std::vector<Action> script) {
    // Any valid parameter lets enter run normally; the opponent it creates is replaced just below.
    setSceneParameter("TeikeiAI");
    scene.enter();
    auto opponent = std::make_unique<ScriptedOpponent>(std::move(script));
    ScriptedOpponent& scripted = *opponent;
    // The scene owns the scripted opponent; the returned reference lets the test read its recorded
    // views.
    scene.opponent = std::move(opponent);
    kit.clearCalls();
    return scripted;
  }

  void enterAgainst(SceneLocalMatchAI& scene, const std::string& parameter) {
    setSceneParameter(parameter);
    scene.enter();
    kit.clearCalls();
  }
};

// The class of the opponent, by its opponent name.
struct ParameterCase {
  std::string parameter;
  std::string opponent;  // its class, which also names player 2
  std::string logged;
};

// Matching is exact and case-sensitive: a trailing space, another case or a longer name all fall
// back to OldAI, with the parameter and an invalid-parameter line logged.
const ParameterCase kParameterCases[] = {
    {"TeikeiAI", "TeikeiAI", ""},
    {"OldAI", "OldAI", ""},
    {"ChainAI", "ChainAI", ""},
    {"OldAI ", "OldAI", "param:OldAI \n無効なパラメータ\n"},
    {"oldai", "OldAI", "param:oldai\n無効なパラメータ\n"},
    {"TeikeiAI2", "OldAI", "param:TeikeiAI2\n無効なパラメータ\n"},
    {"chainai", "OldAI", "param:chainai\n無効なパラメータ\n"},
    {"random", "OldAI", "param:random\n無効なパラメータ\n"},
    {"", "OldAI", "param:\n無効なパラメータ\n"},
};

TEST_F(MatchAITest, ParameterChoosesTheOpponentAndNamesPlayerTwo) {
  for (const ParameterCase& c : kParameterCases) {
    SCOPED_TRACE("parameter '" + c.parameter + "'");
    LogCapture enterLog;
    SceneLocalMatchAI scene;
    // The flag is set to 1 first, so the test sees enter reset it to -1.
    scene.game.controls[1].flag = 1;
    setSceneParameter(c.parameter);

    scene.enter();

    EXPECT_EQ(enterLog.text(), c.logged);
    EXPECT_TRUE(scene.playing);
    EXPECT_EQ(classOf(scene.opponent.get()), c.opponent);
    EXPECT_STREQ(scene.game.controls[0].name, "-");
    EXPECT_EQ(std::string(scene.game.controls[1].name), c.opponent);
    EXPECT_EQ(scene.game.controls[1].flag, -1);
  }
}

TEST_F(MatchAITest, EveryMenuOpponentIsNamedOnScreenAndAnswersTheFirstTurn) {
  for (const std::string name : {"OldAI", "TeikeiAI", "ChainAI"}) {
    SCOPED_TRACE(name);
    SceneLocalMatchAI scene;
    enterAgainst(scene, name);

    scene.draw();
    const std::vector<std::string> drawn = texts();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "1P:-"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "2P:" + name), drawn.end());

    LogCapture turnLog;
    frames(scene, {{}, {kDown}});  // Down goes up after the previous round
    ASSERT_EQ(scene.game.core.histories[1].size(), 1u);
    // The answer to the first turn is a placement, with flag 1, never a pass.
    EXPECT_EQ(scene.game.core.histories[1][0].flag, 1) << "the first turn places";
    EXPECT_NE(turnLog.text().find("Action(1,"), std::string::npos) << turnLog.text();
  }
}

TEST_F(MatchAITest, KeysSteerOnlyPlayerOne) {
  SceneLocalMatchAI scene;
  ScriptedOpponent& opponent = enterWithScript(scene, {{1, 1, 0}});

  // Right and Left pressed together play two move sounds yet cancel out, so the column ends at 4.
  // X once and Z twice play three rotate sounds and leave rotation 3, while player 2's column and
  // rotation are untouched.
  frames(scene, {{kRight}, {}, {kRight, kLeft}, {}, {kX}, {}, {kZ}, {}, {kZ}});

  EXPECT_EQ(scene.game.controls[0].column, 4);
  EXPECT_EQ(scene.game.controls[0].rotation, 3);
  EXPECT_EQ(scene.game.controls[1].column, 3);
  EXPECT_EQ(scene.game.controls[1].rotation, 0);
  EXPECT_EQ(sounds(),
            (Sounds{kMoveSound, kMoveSound, kMoveSound, kRotateSound, kRotateSound, kRotateSound}));
  // Without Down no turn is committed, so the opponent is never asked.
  EXPECT_TRUE(opponent.views.empty());
}

TEST_F(MatchAITest, DownAsksTheOpponentOnceAboutThePositionBeforeTheTurn) {
  SceneLocalMatchAI scene;
  ScriptedOpponent& opponent = enterWithScript(scene, {{1, 5, 2}});
  scene.game.core.nextTable = tableOf({{1, 2}, {3, 4}, {2, 2}, {4, 1}});
  const Field field1 = fieldFromRows({"1....."});
  const Field field2 = fieldFromRows({"....x."});
  // Player 2's view is taken from its own side: its own field is fields[1] and the enemy's is
  // fields[0]. Each side sees three pairs.
  scene.game.core.fields[0] = field1;
  scene.game.core.fields[1] = field2;

  // Right and X turn player 1's move into (1,4,1), and the scripted answer (1,5,2) is logged and
  // recorded.
  frame(scene, {kRight, kX, kDown});

  ASSERT_EQ(opponent.views.size(), 1u);
  const AIView& view = opponent.views[0];
  EXPECT_EQ(rowsOf(view.ownField), rowsOf(field2));
  EXPECT_EQ(rowsOf(view.enemyField), rowsOf(field1));
  const std::array<Pair, 3> firstPairs = {Pair{1, 2}, Pair{3, 4}, Pair{2, 2}};
  EXPECT_EQ(view.ownPairs, firstPairs);
  EXPECT_EQ(view.enemyPairs, firstPairs);
  EXPECT_EQ(log.text(), "Action(1,5,2)\n");
  EXPECT_EQ(scene.game.core.histories[0], (History{{1, 4, 1}}));
  EXPECT_EQ(scene.game.core.histories[1], (History{{1, 5, 2}}));
  EXPECT_EQ(scene.game.controls[1].row, 12);
  EXPECT_TRUE(scene.playing);
}

TEST_F(MatchAITest, EveryCommittedTurnAsksAgainFromTheNewPosition) {
  SceneLocalMatchAI scene;
  ScriptedOpponent& opponent = enterWithScript(scene, {{1, 5, 2}, {1, 6, 3}, {1, 2, 0}});
  scene.game.core.nextTable = tableOf({{1, 2}, {3, 4}, {2, 2}, {4, 1}, {2, 3}});

  // Down and P in one frame commit two turns, a placement and then a pass, and the Down two frames
  // later commits a third. That makes three questions in all.
  frames(scene, {{kDown, kP}, {}, {kDown}});

  EXPECT_EQ(log.text(), "Action(1,5,2)\nAction(1,6,3)\nAction(1,2,0)\n");
  EXPECT_EQ(scene.game.core.histories[0], (History{{1, 3, 0}, {0, 3, 0}, {1, 3, 0}}));
  EXPECT_EQ(scene.game.core.histories[1], (History{{1, 5, 2}, {1, 6, 3}, {1, 2, 0}}));
  ASSERT_EQ(opponent.views.size(), 3u);
  // The question of the pass comes after the placing turn of the same frame.
  EXPECT_EQ(rowsOf(opponent.views[1].ownField), rowsOf({"....1.", "....2."}));
  EXPECT_EQ(opponent.views[1].ownPairs[0], (Pair{3, 4}));
  EXPECT_EQ(opponent.views[1].enemyPairs[0], (Pair{3, 4}));
  // Player 1 passed, so its next pair is still the second one.
  EXPECT_EQ(opponent.views[2].ownPairs[0], (Pair{2, 2}));
  EXPECT_EQ(opponent.views[2].enemyPairs[0], (Pair{3, 4}));
}

TEST_F(MatchAITest, TemplateOpponentOpensFromItsOwnPairsAndField) {
  SceneLocalMatchAI scene;
  enterAgainst(scene, "TeikeiAI");
  scene.game.core.nextTable = tableOf({{1, 2}, {3, 3}});
  scene.game.core.fields[0] = fieldFromRows({"1....."});

  frame(scene, {kDown});

  // TeikeiAI's answer for pairs (1,2) then (3,3) against this field is (1,2,2).
  EXPECT_EQ(log.text(), "Action(1,2,2)\n");
  EXPECT_EQ(scene.game.core.histories[1], (History{{1, 2, 2}}));
}

TEST_F(MatchAITest, AChainingOpponentIsStillAskedAndItsAnswerIgnored) {
  SceneLocalMatchAI scene;
  enterAgainst(scene, "TeikeiAI");
  // Player 2's first pair (1,2) drops its 1 onto the three 1s in column 1, so the turn sets off a
  // chain.
  scene.game.core.nextTable = tableOf({}, {1, 2});
  scene.game.core.fields[1] = fieldFromRows({"1.....", "1.....", "1....."});

  frame(scene, {kDown});
  ASSERT_EQ(scene.game.core.status[1], PlayerStatus::Chaining);
  frame(scene, {kP});

  // While it chains, the opponent is still asked and its answer logged, but the history records a
  // pass (0,1,0) instead. Only the pair's 2 is left on the field.
  EXPECT_EQ(log.text(), "Action(1,1,0)\nAction(1,1,0)\n");
  EXPECT_EQ(scene.game.core.histories[1], (History{{1, 1, 0}, {0, 1, 0}}));
  EXPECT_EQ(rowsOf(scene.game.core.fields[1]), rowsOf({"2....."}));
}

TEST_F(MatchAITest, ALossEndsTheMatchAndSavesTheReplayOnce) {
  SceneLocalMatchAI scene;
  enterAgainst(scene, "TeikeiAI");
  stackOjama(scene.game.core.fields[0], 3, 11);

  frame(scene, {kDown});

  EXPECT_FALSE(scene.playing);
  EXPECT_EQ(scene.game.core.status[0], PlayerStatus::Lost);
  EXPECT_EQ(sounds(), (Sounds{kDropSound, kLoseSound}));
  // The replay is named after both players, "-" and TeikeiAI, with the number 0000.
  EXPECT_EQ(replayFiles(), (std::vector<std::string>{"-_vs_TeikeiAI_0000.rep"}));
  const std::string logged = log.text();
  EXPECT_NE(logged.find("リプレイを保存しました:./replay/-_vs_TeikeiAI_0000.rep\n"),
            std::string::npos);

  const std::string core = describeCore(scene.game.core);
  kit.clearCalls();
  // Every key after the loss leaves the core, the controls, the sounds, the log and the replay
  // files as they were.
  frames(scene, {{kRight}, {}, {kLeft}, {}, {kX}, {}, {kZ}, {}, {kDown}, {}, {kP}, {}});
  EXPECT_EQ(describeCore(scene.game.core), core);
  EXPECT_EQ(scene.game.controls[0].column, 3);
  EXPECT_EQ(scene.game.controls[0].rotation, 0);
  EXPECT_EQ(sounds(), Sounds{});
  EXPECT_EQ(log.text(), logged);
  EXPECT_EQ(replayFiles().size(), 1u);

  frame(scene, {kEscape});
  EXPECT_EQ(sceneManager().request, sceneid::kLocalSelect);
}

TEST_F(MatchAITest, BothLosingOnAFrameWithDownAndPAsksOnceAndSavesOnce) {
  SceneLocalMatchAI scene;
  enterAgainst(scene, "TeikeiAI");
  stackOjama(scene.game.core.fields[0], 3, 11);
  stackOjama(scene.game.core.fields[1], 3, 12);

  // Both sides lose on the placement, so the P in the same frame is not played as a second turn;
  // the turn stays 1, the draw sound plays, and one replay is saved.
  frame(scene, {kDown, kP});

  EXPECT_EQ(scene.game.core.status[0], PlayerStatus::Lost);
  EXPECT_EQ(scene.game.core.status[1], PlayerStatus::Lost);
  EXPECT_FALSE(scene.playing);
  EXPECT_EQ(scene.game.core.turn, 1);
  EXPECT_EQ(sounds(), (Sounds{kDropSound, kDrawSound}));
  EXPECT_EQ(replayFiles(), (std::vector<std::string>{"-_vs_TeikeiAI_0000.rep"}));
  EXPECT_EQ(log.text(),
            "Action(1,1,0)\n"
            "replayフォルダを作成しました\n"
            "リプレイを保存しました:./replay/-_vs_TeikeiAI_0000.rep\n");
}

TEST_F(MatchAITest, EscapeLeavesWithoutLookingAtOtherKeys) {
  SceneLocalMatchAI scene;
  ScriptedOpponent& opponent = enterWithScript(scene, {{1, 1, 0}});

  // Escape is handled first and ends the frame, so Right, Down and P have no effect and the
  // opponent is never asked.
  frame(scene, {kEscape, kRight, kDown, kP});

  EXPECT_EQ(sceneManager().request, sceneid::kLocalSelect);
  EXPECT_TRUE(opponent.views.empty());
  EXPECT_EQ(scene.game.controls[0].column, 3);
  EXPECT_EQ(scene.game.core.turn, 0);
  EXPECT_EQ(sounds(), Sounds{});
}

TEST_F(MatchAITest, LeaveLetsGoOfTheOpponent) {
  SceneLocalMatchAI scene;
  enterAgainst(scene, "OldAI");

  // leave releases the opponent the scene owned.
  scene.leave();

  EXPECT_EQ(scene.opponent.get(), nullptr);
}

}  // namespace
