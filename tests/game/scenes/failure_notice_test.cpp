// The notice over the network match: drawn when the server cannot be reached
// or the connection is lost before the end of the match, and at no other
// time. After a failure nothing more is sent and the keys do nothing but
// Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/failure_notice.h"
#include "tests/game/scenes/network_scene_fixture.h"
#include "tests/support/core_helpers.h"
#include "tests/support/count_of.h"

namespace {

using Notices = std::vector<std::string>;

class FailureNoticeTest : public NetworkSceneTest {
 protected:
  // The failure notices one draw of the scene shows.
  Notices noticesDrawn(SceneNetworkPlay& target) {
    // Clears the recorded calls first, so only this one draw's texts are searched; found notices
    // come back in a fixed order, cannot-connect before connection-lost.
    kit.clearCalls();
    target.draw();
    const std::vector<std::string> drawn = texts();
    Notices found;
    for (std::string_view reason :
         {failurenotice::kCannotConnect, failurenotice::kConnectionLost}) {
      if (std::find(drawn.begin(), drawn.end(), reason) != drawn.end()) {
        found.emplace_back(reason);
      }
    }
    return found;
  }
};

TEST_F(FailureNoticeTest, AFailedConnectionSendsNothingAndSaysSo) {
  int32_t port = 0;
  {
    FakeServer gone;
    gone.writeSettings("Alice");
    port = gone.port();
  }

  scene.enter();
  frameUntilConnected(scene);

  EXPECT_EQ(log.text(),
            "サーバに接続 127.0.0.1:" + std::to_string(port) + "\nサーバへの接続が失敗\n");
  LogCapture waitLog;
  // A stall of 20001 ms two frames ahead, after which the frames still log nothing and send
  // nothing.
  kit.addWork(kit.frame() + 2, 20001);
  // Down and P, which would act in a match, do nothing after the failure.
  frames(scene, {{kDown}, {}, {kP}});
  EXPECT_EQ(waitLog.text(), "");
  EXPECT_FALSE(scene.match.inputOpen);
  EXPECT_EQ(noticesDrawn(scene), Notices{std::string(failurenotice::kCannotConnect)});
  // Escape is the one key still acting: it asks for the title.
  frame(scene, {kEscape});
  EXPECT_EQ(sceneManager().request, sceneid::kTitle);
}

struct LostCase {
  std::string name;
  std::function<void(FakeServer&)> loseIt;
};

TEST_F(FailureNoticeTest, AConnectionLostBeforeTheEndIsReportedOnceAndSaysSo) {
  // Four ways to lose the connection before the end: the server closes, or it sends a game end,
  // next table or ojama table holding a value out of range.
  const LostCase cases[] = {
      {"the server closes", [](FakeServer& host) { host.closeClient(); }},
      {"an unknown result",
       [](FakeServer& host) { host.send(encodeGameEnd(static_cast<MatchResult>(9))); }},
      {"a colour out of range",
       [](FakeServer& host) {
         host.send(encodeNextTable(tableOf({{1, 5}})));
       }},
      {"a column out of range",
       [](FakeServer& host) {
         host.send(encodeOjamaTable({1, 2, 3, 4, 5, 0}));
       }},
  };
  for (const LostCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer host;
    SceneNetworkPlay match;
    // A first turn is reached before each loss, and no notice is drawn yet.
    reachFirstTurn(match, host, tableOf({{1, 2}}));
    EXPECT_EQ(noticesDrawn(match), Notices{});
    c.loseIt(host);
    LogCapture lostLog;

    kit.addWork(kit.frame() + 3, 20001);
    // Right, Down and P after the loss must neither move the pair, which stays in column 3, nor
    // play sounds, send anything or save a replay.
    frames(match, {{}, {}, {}, {kRight}, {}, {kDown}, {kP}});

    const std::string text = lostLog.text();
    // The loss is logged as exactly one error line, however many frames follow.
    EXPECT_EQ(countOf(text, "error:"), 1) << text;
    EXPECT_EQ(countOf(text, "を送信"), 0) << text;
    EXPECT_EQ(match.match.connection.state(), ConnectionState::Lost);
    EXPECT_EQ(match.game.controls[0].column, 3);
    EXPECT_EQ(sounds(), std::vector<std::string>{});
    EXPECT_EQ(noticesDrawn(match), Notices{std::string(failurenotice::kConnectionLost)});
    EXPECT_EQ(replayFiles(), std::vector<std::string>{});
    frame(match, {kEscape});
    EXPECT_EQ(sceneManager().request, sceneid::kTitle);
  }
}

TEST_F(FailureNoticeTest, NothingIsShownWhileWaitingPlayingOrAfterTheEnd) {
  enterAs("Alice");
  frame(scene, {});
  EXPECT_EQ(noticesDrawn(scene), Notices{});
  matchUp(tableOf({{1, 2}}));
  server.send(encodeTurnStart());
  frame(scene, {kDown});
  EXPECT_EQ(noticesDrawn(scene), Notices{});
  MessageBytes ending = encodeEnemyAction({1, 1, 0});
  // Whatever follows the first GameEnd is never read.
  for (int i = 0; i < 50; ++i) ending = concat({ending, encodeGameEnd(MatchResult::Lost)});
  server.send(ending);

  frame(scene, {});

  EXPECT_TRUE(scene.match.ended);
  EXPECT_EQ(replayFiles(), std::vector<std::string>{"Alice_vs_ABC_0000.rep"});
  // Only the Down in column 3 was sent: its action and Ready.
  EXPECT_EQ(server.sent(), concat({encodeAction(1, 3, 0), encodeReady()}));
  EXPECT_TRUE(server.clientHasClosed());
  // Closing after the match has ended leaves the state Finished, not Lost, with no notice, no log
  // and no second replay.
  server.closeClient();
  LogCapture afterLog;
  frames(scene, {{}, {kDown}, {}});
  EXPECT_EQ(afterLog.text(), "");
  EXPECT_EQ(scene.match.connection.state(), ConnectionState::Finished);
  EXPECT_EQ(noticesDrawn(scene), Notices{});
  EXPECT_EQ(replayFiles(), std::vector<std::string>{"Alice_vs_ABC_0000.rep"});
}

}  // namespace
