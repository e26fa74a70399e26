// A match against a program listed in opponents.ini: the program is asked at
// the start of each turn and never waited for, so the frames go on while it
// thinks and Escape leaves at once; a program that does not start or that
// forfeits loses the match there, with a notice and a saved replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ai/ask_opponent.h"
#include "ai/outside/position_text.h"
#include "engine/game_core.h"
#include "game/scenes/listed_opponents.h"
#include "game/scenes/scene_local_match_ai.h"
#include "game/scenes/scene_local_select.h"
#include "replay/replay_file.h"
#include "shell/failure_notice.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"
#include "tests/support/file_text.h"
#include "tests/support/local_match_fixture.h"

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Answers each turn once the test opens the gate for it (see gated_bot.py).
const std::string kGatedBot = "python3 '" TAMADROP_SOURCE_DIR "/tests/game/scenes/gated_bot.py' .";
// The word after the script picks how it misbehaves: no-start, die, wrong-turn or silent, as the
// forfeit cases below use.
const std::string kScriptedBot =
    "python3 '" TAMADROP_SOURCE_DIR "/tests/ai/outside/scripted_bot.py'";

// The most frames a test waits for a program, a bound on a wait that has no
// other end when the scene is wrong.
constexpr int32_t kPatientFrames = 20000;

// Splits on '\n', and a last line without a newline still counts. For example, "x\nAction(1)\n"
// with start "Action(" yields {"Action(1)"}.
Lines linesStartingWith(const std::string& text, const std::string& start) {
  Lines found;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string line = text.substr(begin, end - begin);
    if (line.starts_with(start)) found.push_back(line);
    begin = end + 1;
  }
  return found;
}

class ProgramMatchTest : public LocalMatchTest {
 protected:
  void enterAgainst(const std::string& commandLine, std::chrono::milliseconds budget) {
    // Every program match is entered under the name Bot, so its replay is -_vs_Bot_0000.rep.
    setSceneParameter(matchParameterOf({"Bot", commandLine, budget}));
    scene.enter();
    kit.clearCalls();
  }

  // Lets the gated bot answer the turns up to `turn`.
  void openGate(int32_t turn) { writeFile("gate", std::to_string(turn)); }

  // Frames, each one drawn, with Down pressed on every other one when
  // `pressDown`, until `done` holds; how many it took, or nothing when it
  // still does not hold after kPatientFrames.
  template <typename Done>
  std::optional<int32_t> framesUntil(Done done, bool pressDown = false) {
    // With pressDown, Down falls on counts 1, 3, 5 and so on with empty frames between, so each is
    // a new press. The 1 ms sleep gives the program time to answer between frames.
    for (int32_t count = 1; count <= kPatientFrames; ++count) {
      frame(scene, pressDown && count % 2 == 1 ? Keys{kDown} : Keys{});
      scene.draw();
      if (done()) return count;
      std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
  }

  bool drawn(const std::string& text) {
    kit.clearCalls();
    scene.draw();
    const std::vector<std::string> all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }

  SceneLocalMatchAI scene;
};

TEST_F(ProgramMatchTest, AWholeMatchFromTheMenuGoesOnFrameByFrameWhileTheProgramThinks) {
  // The gated bot gets a budget of 60000 ms, the top of the range, so it cannot time out while the
  // test holds the gate shut.
  writeFile(kListedOpponentsFile, "[Gated]\ncommand=" + kGatedBot + "\nbudget=60000\n");
  SceneLocalSelect menu;
  menu.enter();
  // Up from the first entry wraps to the last, which here is the only listed program.
  frame(menu, {keycode::kUp});
  frame(menu, {keycode::kEnter});
  ASSERT_EQ(sceneManager().request, sceneid::kLocalMatchAI);

  scene.enter();
  // A listed program runs as scene.program, and no built-in opponent is created.
  ASSERT_NE(scene.program, nullptr);
  EXPECT_EQ(scene.opponent, nullptr);
  EXPECT_STREQ(scene.game.controls[1].name, "Gated");
  // Alternating colours: nobody clears, and the person's stack in the
  // middle column ends the match in its sixth turn.
  scene.game.core.nextTable = tableOf({{1, 2}});

  int32_t turns = 0;
  while (scene.playing && turns < 10) {
    SCOPED_TRACE("turn " + std::to_string(turns + 1));
    const int32_t turn = scene.game.core.turn;
    // Once Down has committed, Right, X and P do nothing while the program has not answered, and
    // the turn does not advance.
    frame(scene, {kDown});
    frames(scene, {{kRight}, {}, {kX}, {}, {kP}, {}});
    EXPECT_EQ(scene.game.core.turn, turn) << "the turn waits for the program";
    EXPECT_EQ(scene.game.controls[0].column, 3) << "the committed pair stays";
    EXPECT_EQ(scene.game.controls[0].rotation, 0);
    EXPECT_TRUE(drawn("2P:Gated"));

    // Opening the gate for this turn lets the program answer, and the turn then advances by
    // exactly one.
    openGate(++turns);
    ASSERT_TRUE(framesUntil([&] { return scene.game.core.turn != turn; }));
    EXPECT_EQ(scene.game.core.turn, turn + 1);
  }

  EXPECT_EQ(turns, 6);
  EXPECT_FALSE(scene.playing);
  EXPECT_EQ(scene.game.core.status[0], PlayerStatus::Lost);
  EXPECT_EQ(scene.game.core.histories[1], History(6, Action{1, 1, 0}));
  EXPECT_EQ(linesStartingWith(log.text(), "Action("), Lines(6, "Action(1,1,0)"));
  EXPECT_EQ(linesStartingWith(log.text(), "error:"), Lines{});
  EXPECT_EQ(replayFiles(), (std::vector<std::string>{"-_vs_Gated_0000.rep"}));
  // The program reports in a file named gameover that it won and that the match was decided.
  EXPECT_TRUE(waitForFileText("gameover", [](const std::string& text) {
    return text == "gameover result=win reason=decided\n";
  })) << readFile("gameover");
  EXPECT_NE(readFile("player2-stderr.log").find("gated bot started\n"), std::string::npos);
  // A match that ends normally shows no forfeit notice.
  EXPECT_FALSE(drawn(std::string(failurenotice::kOpponentProgramForfeited) + "(decided)"));

  frame(scene, {kEscape});
  EXPECT_EQ(sceneManager().request, sceneid::kLocalSelect);
}

TEST_F(ProgramMatchTest, TheProgramIsShownThePositionBeforeEachTurn) {
  enterAgainst(kGatedBot, 60000ms);
  scene.game.core.nextTable = tableOf({{1, 2}, {3, 4}, {2, 2}, {4, 1}});
  scene.game.core.fields[0] = fieldFromRows({"1....."});
  scene.game.core.fields[1] = fieldFromRows({"....x."});
  Lines shown;
  const auto noteShown = [&] {
    const GameCore& core = scene.game.core;
    // The line the program should be shown for the next turn, built from player 2's view of the
    // position before that turn.
    shown.push_back(stateLine({core.turn + 1, makeAIView(core, 1), makeMatchSituation(core, 1)}));
  };

  noteShown();
  frame(scene, {kRight, kDown});
  openGate(1);
  ASSERT_TRUE(framesUntil([&] { return scene.game.core.turn == 1; }));
  noteShown();
  frame(scene, {kP});
  openGate(2);
  ASSERT_TRUE(framesUntil([&] { return scene.game.core.turn == 2; }));

  // The program wrote down each position it was shown, one line per turn, and each must equal the
  // line noted before its turn.
  EXPECT_EQ(readFile("states"), shown[0] + "\n" + shown[1] + "\n");
  // Right then Down gives (1,4,0); the P alone then passes as (0,3,0).
  EXPECT_EQ(scene.game.core.histories[0], (History{{1, 4, 0}, {0, 3, 0}}));
  EXPECT_EQ(scene.game.core.histories[1], (History{{1, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(linesStartingWith(log.text(), "Action("), Lines(2, "Action(1,1,0)"));
}

TEST_F(ProgramMatchTest, EscapeLeavesAtOnceWhileTheProgramThinks) {
  enterAgainst(kGatedBot, 60000ms);

  frames(scene, {{kDown}, {}, {}});
  frame(scene, {kEscape});

  // Escape requests the menu although the program has not answered the first turn.
  EXPECT_EQ(sceneManager().request, sceneid::kLocalSelect);
  EXPECT_EQ(scene.game.core.turn, 0);
  scene.leave();
  EXPECT_EQ(scene.program, nullptr);
  // The match did not end, so no replay is saved.
  EXPECT_EQ(replayFiles(), std::vector<std::string>{});
  EXPECT_EQ(linesStartingWith(log.text(), "error:"), Lines{});
}

struct ForfeitCase {
  const char* name;
  std::string command;
  std::chrono::milliseconds budget;
  // The reason word shown in the notice and written to the error log.
  std::string word;
  int32_t turns;  // played before the forfeit
};

TEST_F(ProgramMatchTest, AProgramThatDoesNotStartOrForfeitsLosesTheMatchThere) {
  const ForfeitCase cases[] = {
      {"a program that cannot be started", "/nonexistent/tamadrop-bot", 1000ms, "start", 0},
      {"a program that ends before it is ready", kScriptedBot + " no-start", 1000ms, "start", 0},
      {"a program that dies in its second turn", kScriptedBot + " die", 1000ms, "crash", 1},
      {"an action for another turn", kScriptedBot + " wrong-turn", 1000ms, "illegal", 1},
      {"no answer within the budget", kScriptedBot + " silent", 100ms, "time", 1},
  };
  for (const ForfeitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The replay folder is cleared so each case's replay is again the first, number 0000.
    std::filesystem::remove_all("replay");
    LogCapture matchLog;
    enterAgainst(c.command, c.budget);

    // Down keeps player 1 committing turns, so the match reaches the turn where the program fails.
    ASSERT_TRUE(framesUntil([&] { return !scene.playing; }, true));

    EXPECT_EQ(scene.game.core.turn, c.turns);
    EXPECT_EQ(scene.game.core.status[1], PlayerStatus::Lost);
    EXPECT_NE(scene.game.core.status[0], PlayerStatus::Lost);
    EXPECT_TRUE(drawn(std::string(failurenotice::kOpponentProgramForfeited) + "(" + c.word + ")"));
    EXPECT_TRUE(drawn("Escで戻る"));
    ASSERT_EQ(replayFiles(), (std::vector<std::string>{"-_vs_Bot_0000.rep"}));
    std::string name1;
    std::string name2;
    NextTable table;
    std::array<int8_t, kOjamaTableSize> ojama{};
    History history1;
    History history2;
    ASSERT_EQ(
        loadReplay("replay/-_vs_Bot_0000.rep", name1, name2, table, ojama, history1, history2), 0);
    // The replay holds one action by the program for each turn it played before forfeiting.
    EXPECT_EQ(history2.size(), static_cast<std::size_t>(c.turns));
    const Lines errors = linesStartingWith(matchLog.text(), "error:");
    // Exactly one error line is logged, naming player 2 and the reason word.
    ASSERT_EQ(errors.size(), 1u) << matchLog.text();
    EXPECT_TRUE(errors[0].starts_with("error:player 2 forfeits (" + c.word + "): ")) << errors[0];

    const std::string core = describeCore(scene.game.core);
    // After the forfeit no key changes the position or saves a second replay.
    frames(scene, {{kDown}, {}, {kP}, {kRight}, {}});
    EXPECT_EQ(describeCore(scene.game.core), core);
    EXPECT_EQ(replayFiles().size(), 1u);
    frame(scene, {kEscape});
    EXPECT_EQ(sceneManager().request, sceneid::kLocalSelect);
    // The scene is left before the next case enters it again.
    scene.leave();
  }
}

}  // namespace
