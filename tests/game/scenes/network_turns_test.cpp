// The network match scene turn by turn: the lockstep with the server, the
// automatic pass during a chain, the end of the match and the keep-alive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "tests/game/scenes/network_scene_fixture.h"
#include "tests/support/core_helpers.h"

namespace {

using Sounds = std::vector<std::string>;

TEST_F(NetworkSceneTest, ATurnStartResolvesTheTurnWithTheOpponentsLastAction) {
  reachFirstTurn(tableOf({{1, 2}, {3, 4}}));
  // Down commits the pair where it stands and sends an Action and a Ready together.
  frame(scene, {kDown});
  EXPECT_EQ(server.sent(), concat({encodeAction(1, 3, 0), encodeReady()}));
  // The opponent's Action is held by the scene until a TurnStart resolves the turn.
  server.send(encodeEnemyAction({1, 1, 0}));
  frame(scene, {});
  // The TurnStart and the opponent's next Action arrive together.
  server.send({encodeTurnStart(), encodeEnemyAction({1, 6, 2})});
  kit.clearCalls();
  LogCapture turnLog;

  // The TurnStart resolves turn 0 with the Action received earlier, (1,1,0). The Action that came
  // after it in the same frame is kept as pending for the next turn rather than applied.
  frame(scene, {});

  EXPECT_EQ(turnLog.text(), "ターン開始通知受信\nenemy行動通知受信\n");
  EXPECT_EQ(scene.game.core.turn, 1);
  EXPECT_EQ(scene.game.core.histories[0], (History{{1, 3, 0}}));
  EXPECT_EQ(scene.game.core.histories[1], (History{{1, 1, 0}}));
  EXPECT_EQ(scene.match.pendingEnemyAction, (Action{1, 6, 2}));
  // The drop sound is for the resolved turn and the notice sound for the new one; input opens
  // again and nothing is sent until the player commits.
  EXPECT_EQ(sounds(), (Sounds{kDropSound, kNoticeSound}));
  EXPECT_TRUE(scene.match.inputOpen);
  EXPECT_EQ(server.sent(), MessageBytes{});
}

TEST_F(NetworkSceneTest, AMoveConfirmedBeforeTheFirstTurnStartIsTheMoveOfTurnOne) {
  enterAs("Alice");
  matchUp(tableOf({{1, 2}}));
  // Right then Down commits (1,4,0) before any TurnStart.
  frames(scene, {{kRight}, {kDown}});
  EXPECT_EQ(server.sent(), concat({encodeAction(1, 4, 0), encodeReady()}));
  server.send(encodeTurnStart());

  // After the first TurnStart the move is already committed, so Down and P send nothing and input
  // stays closed.
  frames(scene, {{}, {kDown}, {}, {kP}});

  EXPECT_FALSE(scene.match.inputOpen);
  EXPECT_EQ(server.sent(), MessageBytes{});
  // The next TurnStart resolves turn one with the early move (1,4,0).
  server.send({encodeEnemyAction({1, 1, 0}), encodeTurnStart()});
  frame(scene, {});
  EXPECT_EQ(scene.game.core.histories[0], (History{{1, 4, 0}}));
  EXPECT_EQ(scene.game.core.histories[1], (History{{1, 1, 0}}));
  EXPECT_TRUE(scene.match.inputOpen);
}

TEST_F(NetworkSceneTest, AChainOfThePlayerIsPassedAutomaticallyUntilItEnds) {
  reachFirstTurn(tableOf({{1, 2}}));
  // The pair's 1 completes four in column 1; its 2 then falls beside three 2s.
  scene.game.core.fields[0] = fieldFromRows({"1.....", "1.....", "1222.."});
  scene.game.controls[0].column = 1;
  frame(scene, {kDown});
  EXPECT_EQ(server.sent(), concat({encodeAction(1, 1, 0), encodeReady()}));

  // The placement, the first link and the second link; Down is pressed on
  // the frame after each TurnStart and counts only once the chain is over.
  const bool passedAfterTurn[] = {true, true, false};
  for (bool passed : passedAfterTurn) {
    SCOPED_TRACE("turn " + std::to_string(scene.game.core.turn + 1));
    server.send({encodeEnemyAction({0, 3, 0}), encodeTurnStart()});
    LogCapture turnLog;

    frames(scene, {{}, {kDown}});

    const Action sent = passed ? Action{0, 3, 0} : Action{1, 3, 0};
    EXPECT_EQ(turnLog.text(), "enemy行動通知受信\nターン開始通知受信\nactionを送信(" +
                                  std::to_string(sent.flag) + ",3,0)\nreadyを送信\n");
    EXPECT_EQ(server.sent(), concat({encodeAction(sent.flag, 3, 0), encodeReady()}));
  }
  // Only three turns are resolved; the last placement has been sent but waits for another
  // TurnStart.
  EXPECT_EQ(scene.game.core.histories[0], (History{{1, 1, 0}, {0, 3, 0}, {0, 3, 0}}));
  // The field is empty: both groups of four were cleared.
  EXPECT_EQ(rowsOf(scene.game.core.fields[0]), rowsOf({"......"}));
}

struct ResultCase {
  MatchResult result;
  std::string line;
};

TEST_F(NetworkSceneTest, GameEndPrintsTheResultByItsByte) {
  const ResultCase cases[] = {
      {MatchResult::Won, "勝利！\n"},
      {MatchResult::Lost, "敗北…\n"},
      {MatchResult::Draw, "引き分け\n"},
  };
  // Each result gets its own server and scene, so one case's match cannot leak into the next.
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    FakeServer host;
    SceneNetworkPlay match;
    reachFirstTurn(match, host, tableOf({{1, 2}}));
    frame(match, {kDown});
    host.send(encodeEnemyAction({1, 1, 0}));
    frame(match, {});
    host.send(encodeGameEnd(c.result));
    LogCapture endLog;

    frame(match, {});

    std::string text = endLog.text();
    const std::string folderLine = "replayフォルダを作成しました\n";
    // The folder line appears only when saving has to create the replay folder, which depends on
    // earlier cases, so it is removed before the comparison.
    if (text.find(folderLine) != std::string::npos)
      text.erase(text.find(folderLine), folderLine.size());
    EXPECT_EQ(text, "ゲーム終了時情報受信\n" + c.line +
                        "リプレイを保存しました:" + match.match.savedReplayPath + "\n");
    EXPECT_TRUE(match.match.ended);
    EXPECT_EQ(match.match.result, c.result);
  }
}

TEST_F(NetworkSceneTest, ALostMatchResolvesTheLastTurnAndSavesTheReplay) {
  reachFirstTurn(tableOf({{1, 2}, {3, 4}}));
  frame(scene, {kDown});
  server.send(encodeEnemyAction({1, 1, 0}));
  frame(scene, {});
  server.send(encodeTurnStart());
  // Right moves the second pair to column 4 before Down commits (1,4,0).
  frames(scene, {{kRight}, {}, {kDown}});
  EXPECT_EQ(server.sent(),
            concat({encodeAction(1, 3, 0), encodeReady(), encodeAction(1, 4, 0), encodeReady()}));
  // The Action and the GameEnd arrive together; the Action resolves turn 2 before the end is
  // handled, so both histories hold two actions.
  server.send({encodeEnemyAction({1, 6, 3}), encodeGameEnd(MatchResult::Lost)});
  LogCapture endLog;

  frame(scene, {});

  // The first replay of Alice against ABC takes the number 0000.
  const std::string path = "./replay/Alice_vs_ABC_0000.rep";
  EXPECT_EQ(endLog.text(),
            "enemy行動通知受信\nゲーム終了時情報受信\n敗北…\n"
            "replayフォルダを作成しました\nリプレイを保存しました:" +
                path + "\n");
  EXPECT_EQ(scene.match.savedReplayPath, path);
  EXPECT_FALSE(scene.match.inputOpen);
  ReplayData saved;
  ASSERT_EQ(readReplayFile(path, saved), 0);
  EXPECT_EQ(saved.name1, "Alice");
  EXPECT_EQ(saved.name2, "ABC");
  EXPECT_EQ(saved.history1, (History{{1, 3, 0}, {1, 4, 0}}));
  EXPECT_EQ(saved.history2, (History{{1, 1, 0}, {1, 6, 3}}));

  // The final position stays until the player leaves.
  frames(scene, {{}, {kDown}, {kP}});
  EXPECT_EQ(server.sent(), MessageBytes{});
  EXPECT_EQ(scene.game.core.turn, 2);
  frame(scene, {kEscape});
  EXPECT_EQ(sceneManager().request, sceneid::kTitle);
}

// workMs is the time, in milliseconds, that the kit adds to the next frame; sent tells whether
// that frame sends a KeepAlive.
struct KeepAliveCase {
  uint32_t workMs;
  bool sent;
};

TEST_F(NetworkSceneTest, AKeepAliveLeavesWhenMoreThanTwentySecondsHavePassed) {
  enterAs("Alice");
  // Still waiting for an opponent.
  const KeepAliveCase cases[] = {{20000, false}, {1, true}, {19999, false}, {1, false}, {1, true}};
  for (const KeepAliveCase& c : cases) {
    kit.addWork(kit.frame() + 1, c.workMs);
    frame(scene, {});
    EXPECT_EQ(server.sent(), c.sent ? encodeKeepAlive() : MessageBytes{}) << "at " << kit.nowMs();
  }
}

TEST_F(NetworkSceneTest, TheKeepAliveClockIsASignedDifference) {
  enterAs("Alice");
  const uint32_t now = kit.nowMs();

  // The unsigned subtraction wraps when now is below 20001, yet now minus the tick is still 20001,
  // so a KeepAlive goes out.
  scene.match.lastKeepAliveTick = now - 20001u;  // across the wrap of the clock
  frame(scene, {});
  EXPECT_EQ(server.sent(), encodeKeepAlive());

  // As a signed difference a tick 5 ms ahead reads as -5 rather than a huge unsigned gap, so
  // nothing is sent.
  scene.match.lastKeepAliveTick = now + 5u;  // a moment ahead: no time has passed
  frame(scene, {});
  EXPECT_EQ(server.sent(), MessageBytes{});
}

}  // namespace
