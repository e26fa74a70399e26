// The network match scene pointed at a server that takes connections but
// never completes them: the frames go on while it connects, Escape leaves at
// once, and when the time limit has passed the scene shows what any failed
// connect shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

#include "shell/failure_notice.h"
#include "tests/game/scenes/network_scene_fixture.h"
#include "tests/support/full_accept_queue.h"

namespace {

constexpr uint32_t kTimeLimitMs = 2000;

class StalledServerTest : public NetworkSceneTest {
 protected:
  StalledServerTest() {
    std::ofstream("setting.ini") << "[NETWORK]\nPORT=" << busy.port()
                                 << "\nHOSTNAME=127.0.0.1\nNICKNAME=Alice\nCONNECT_TIMEOUT="
                                 << kTimeLimitMs / 1000 << "\n";
  }

  std::string connectLine() const {
    return "サーバに接続 127.0.0.1:" + std::to_string(busy.port()) + "\n";
  }

  bool showsCannotConnect() {
    kit.clearCalls();
    scene.draw();
    const std::vector<std::string> drawn = texts();
    return std::find(drawn.begin(), drawn.end(), failurenotice::kCannotConnect) != drawn.end();
  }

  FullAcceptQueue busy;
};

TEST_F(StalledServerTest, FramesGoOnWhileConnectingAndEscapeLeavesAtOnce) {
  scene.enter();
  frames(scene, {{}, {kDown}, {}, {kP}, {}});

  EXPECT_EQ(scene.match.connection.state(), ConnectionState::Connecting);
  EXPECT_FALSE(showsCannotConnect());
  frame(scene, {kEscape});
  EXPECT_EQ(sceneManager().request, sceneid::kTitle);
  EXPECT_EQ(log.text(), connectLine());
}

TEST_F(StalledServerTest, TheNoticeOfAFailedConnectShowsAtTheTimeLimit) {
  scene.enter();
  kit.addWork(kit.frame() + 2, kTimeLimitMs - 1);
  frames(scene, {{}, {}, {}});
  EXPECT_EQ(scene.match.connection.state(), ConnectionState::Connecting);
  EXPECT_FALSE(showsCannotConnect());

  kit.addWork(kit.frame() + 1, 1);
  frame(scene, {});

  EXPECT_EQ(scene.match.connection.state(), ConnectionState::Unreachable);
  EXPECT_TRUE(showsCannotConnect());
  EXPECT_EQ(log.text(), connectLine() + "サーバへの接続が失敗\n");
  EXPECT_FALSE(scene.match.inputOpen);
  frame(scene, {kEscape});
  EXPECT_EQ(sceneManager().request, sceneid::kTitle);
}

}  // namespace
