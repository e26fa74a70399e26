// The network match scene from entry to the first turn: connecting, the
// matching, the names and tables, the keys and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/scene_factory.h"
#include "game/scenes/scene_title.h"
#include "tests/game/scenes/network_scene_fixture.h"
#include "tests/support/core_helpers.h"

namespace {

using Sounds = std::vector<std::string>;

// Joins count copies of text; with the three-byte あ, repeat("あ", 20) is 60 bytes.
std::string repeat(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// True when any text recorded by the draw equals text exactly.
bool drawn(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(NetworkSceneTest, EnteringAnnouncesTheNicknameAndWaitsForAnOpponent) {
  // Kept to show that the table drawn at construction stays until the server sends one.
  const NextTable constructed = scene.game.core.nextTable;
  server.writeSettings("Alice");

  scene.enter();

  // The scene connects on enter; the fixture's server must accept before the frames can finish
  // connecting.
  ASSERT_TRUE(server.acceptClient());
  frameUntilConnected(scene);
  EXPECT_EQ(server.sent(), concat({encodeNickname("Alice"), encodeRandomMatchRequest()}));
  // The log records the address, the success, the nickname and the match request, in the order
  // they are sent.
  EXPECT_EQ(log.text(), "サーバに接続 127.0.0.1:" + std::to_string(server.port()) +
                            "\nサーバへの接続が成功\nニックネームを送信:Alice\n"
                            "ランダムマッチに参加申請を送信\n");
  // Before matching, Down and P send nothing and input stays closed.
  frames(scene, {{kDown}, {}, {kP}});
  EXPECT_EQ(server.sent(), MessageBytes{});
  EXPECT_FALSE(scene.match.inputOpen);
  scene.draw();
  EXPECT_TRUE(drawn(texts(), "1P:Alice"));
  EXPECT_TRUE(drawn(texts(), "2P:-"));
  EXPECT_EQ(scene.game.core.nextTable, constructed);
}

TEST_F(NetworkSceneTest, PlayerOneIsNamedAsTheServerHearsTheNickname) {
  // 30 characters of 3 bytes: only 20 whole ones fit the 62 bytes of the message.
  const std::string sentName = repeat("あ", 20);
  server.writeSettings(repeat("あ", 30));

  scene.enter();

  ASSERT_TRUE(server.acceptClient());
  frameUntilConnected(scene);
  EXPECT_EQ(server.sent(), concat({encodeNickname(sentName), encodeRandomMatchRequest()}));
  // Player 1 is named with the cut nickname the server received, not the longer one from the
  // settings.
  EXPECT_EQ(std::string(scene.game.controls[0].name), sentName);
}

TEST_F(NetworkSceneTest, MatchingSendsReadyOpensInputAndPlaysTheMatchSound) {
  enterAs("Alice");
  server.send(encodeMatchingEstablished());
  // Created after entry, so its text holds only what the next frame logs.
  LogCapture matchLog;

  frame(scene, {});

  EXPECT_EQ(server.sent(), encodeReady());
  EXPECT_TRUE(scene.match.inputOpen);
  EXPECT_EQ(sounds(), Sounds{kMatchSound});
  EXPECT_EQ(matchLog.text(), "matching成立通知受信\nreadyを送信\n");
}

TEST_F(NetworkSceneTest, TheServersNameAndTablesReplaceTheDefaults) {
  enterAs("Alice");
  const NextTable table = tableOf({{1, 2}, {4, 4}}, {2, 3});
  const OjamaTable ojama{6, 5, 4, 3, 2, 1};
  // A hand-built opponent-name message whose last three bytes are the ASCII letters of ABC.
  const MessageBytes abc{0x02, 0x03, 0x41, 0x42, 0x43};
  // All four messages arrive before one frame and are handled in order, as the log shows.
  server.send({encodeMatchingEstablished(), abc, encodeNextTable(table), encodeOjamaTable(ojama)});
  LogCapture matchLog;

  frame(scene, {});

  EXPECT_EQ(matchLog.text(),
            "matching成立通知受信\nreadyを送信\n対戦相手名受信:ABC\nNextテーブル受信\n"
            "おじゃまテーブル受信\n");
  EXPECT_STREQ(scene.game.controls[1].name, "ABC");
  EXPECT_EQ(scene.game.core.nextTable, table);
  EXPECT_EQ(scene.game.core.ojamaTable, ojama);
  scene.draw();
  EXPECT_TRUE(drawn(texts(), "2P:ABC"));
}

struct NameCase {
  std::string sent;
  std::string logged;
  std::string shown;
};

TEST_F(NetworkSceneTest, OpponentNamesAreCutAndEscapedForTheLogAndCutForTheScreen) {
  // The log keeps at most 63 bytes, while the screen keeps up to 64. Both cut on whole characters:
  // 22 copies of あ are 66 bytes, and 21 copies (63 bytes) fit either limit. A zero byte ends the
  // name. The log escapes the control bytes below, the \xc2\x9b pair included, as \xNN and writes
  // a backslash as two.
  const NameCase cases[] = {
      {"", "", ""},
      {std::string(63, 'N'), std::string(63, 'N'), std::string(63, 'N')},
      {std::string(70, 'N'), std::string(63, 'N'), std::string(64, 'N')},
      {repeat("あ", 22), repeat("あ", 21), repeat("あ", 21)},
      {std::string("AB\0CD", 5), "AB", "AB"},
      // Control bytes reach the log escaped; the name keeps them.
      {"\x1b]2;pwned\x07", "\\x1b]2;pwned\\x07", "\x1b]2;pwned\x07"},
      {"A\x1b[2JB", "A\\x1b[2JB", "A\x1b[2JB"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m",
       "\xc2\x9b"
       "31m"},
      {"back\\slash", "back\\\\slash", "back\\slash"},
  };
  enterAs("Alice");
  for (const NameCase& c : cases) {
    SCOPED_TRACE("name of " + std::to_string(c.sent.size()) + " bytes");
    // Each name replaces the one before, so every case checks only its own.
    server.send(encodeOpponentName(c.sent));
    LogCapture nameLog;

    frame(scene, {});

    EXPECT_EQ(nameLog.text(), "対戦相手名受信:" + c.logged + "\n");
    EXPECT_EQ(std::string(scene.game.controls[1].name), c.shown);
  }
}

TEST_F(NetworkSceneTest, TheFirstTurnStartResolvesNothing) {
  enterAs("Alice");
  matchUp(tableOf({{1, 2}}));
  server.send(encodeTurnStart());
  LogCapture turnLog;

  frame(scene, {});

  // The first turn start only clears firstTurnPending: no turn is resolved, nothing is sent and
  // input stays open.
  EXPECT_EQ(turnLog.text(), "ターン開始通知受信\n");
  EXPECT_TRUE(scene.match.inputOpen);
  EXPECT_FALSE(scene.match.firstTurnPending);
  EXPECT_EQ(scene.game.core.turn, 0);
  EXPECT_EQ(server.sent(), MessageBytes{});
}

TEST_F(NetworkSceneTest, TheConfirmedMoveCarriesThePositionAndClosesInput) {
  reachFirstTurn(tableOf({{1, 2}}));
  LogCapture moveLog;

  // Right to column 4, a blank frame, X to rotation 1, then Down confirms: one action (1, 4, 1)
  // followed by ready.
  frames(scene, {{kRight}, {}, {kX}, {kDown}});

  EXPECT_EQ(server.sent(), concat({encodeAction(1, 4, 1), encodeReady()}));
  EXPECT_EQ(moveLog.text(), "actionを送信(1,4,1)\nreadyを送信\n");
  EXPECT_EQ(sounds(), (Sounds{kMoveSound, kRotateSound}));
  EXPECT_FALSE(scene.match.inputOpen);
  // While the turn is waiting, the keys do nothing.
  frames(scene, {{}, {kLeft}, {kZ}, {kP}, {}, {kDown}});
  EXPECT_EQ(server.sent(), MessageBytes{});
  // The pair keeps the confirmed pose and flag while input is closed.
  EXPECT_EQ(scene.game.controls[0].column, 4);
  EXPECT_EQ(scene.game.controls[0].rotation, 1);
  EXPECT_EQ(scene.game.controls[0].flag, 1);
}

TEST_F(NetworkSceneTest, PassingSendsFlagZero) {
  reachFirstTurn(tableOf({{1, 2}}));

  frame(scene, {kP});

  EXPECT_EQ(server.sent(), concat({encodeAction(0, 3, 0), encodeReady()}));
  EXPECT_EQ(scene.game.controls[0].flag, 0);
}

TEST_F(NetworkSceneTest, DownAndPressedTogetherConfirmTheTurnOnce) {
  reachFirstTurn(tableOf({{1, 2}}));

  frame(scene, {kDown, kP});

  // Down wins: one placing action at the start pose is sent, and the P on the same frame adds
  // nothing.
  EXPECT_EQ(server.sent(), concat({encodeAction(1, 3, 0), encodeReady()}));
  EXPECT_EQ(scene.game.controls[0].flag, 1);
}

TEST_F(NetworkSceneTest, AHeldRightKeyMovesOnFramesOneTwentyOneTwentyThreeAndTwentyFive) {
  reachFirstTurn(tableOf({{1, 2}}));
  // Starting at column 1 leaves room for all four moves, ending at 5.
  scene.game.controls[0].column = 1;
  std::vector<int> movedOn;

  for (int held = 1; held <= 25; ++held) {
    const int32_t before = scene.game.controls[0].column;
    frame(scene, {kRight});
    if (scene.game.controls[0].column != before) movedOn.push_back(held);
  }

  // The first press moves at once; the repeat starts on frame 21 and comes every second frame
  // after it.
  EXPECT_EQ(movedOn, (std::vector<int>{1, 21, 23, 25}));
  EXPECT_EQ(scene.game.controls[0].column, 5);
  EXPECT_EQ(sounds(), Sounds(4, kMoveSound));
}

TEST_F(NetworkSceneTest, EscapeLeavesBeforeAnyOtherKeyIsRead) {
  reachFirstTurn(tableOf({{1, 2}}));

  frame(scene, {kEscape, kDown, kRight});

  // Escape is read before Down and Right, so nothing is sent, input stays open, and the pair keeps
  // column 3 and flag -1.
  EXPECT_EQ(sceneManager().request, sceneid::kTitle);
  EXPECT_EQ(server.sent(), MessageBytes{});
  EXPECT_TRUE(scene.match.inputOpen);
  EXPECT_EQ(scene.game.controls[0].column, 3);
  EXPECT_EQ(scene.game.controls[0].flag, -1);
}

TEST_F(NetworkSceneTest, TheTitleMenuOpensTheSceneAndEscapeClosesTheConnection) {
  server.writeSettings("Alice");
  // Going through the scene manager checks that the factory builds this scene for the id.
  requestScene(sceneid::kNetworkPlay);
  switchScene(sceneManager());
  auto* network = dynamic_cast<SceneNetworkPlay*>(sceneManager().current.get());
  ASSERT_NE(network, nullptr);
  ASSERT_TRUE(server.acceptClient());
  frameUntilConnected(*network);
  EXPECT_EQ(server.sent(), concat({encodeNickname("Alice"), encodeRandomMatchRequest()}));

  frame(*network, {kEscape});
  switchScene(sceneManager());

  EXPECT_NE(dynamic_cast<SceneTitle*>(sceneManager().current.get()), nullptr);
  // After the switch to the title, the server sees the client close its connection.
  EXPECT_TRUE(server.clientHasClosed());
}

}  // namespace
