// A server that takes connections but never completes the handshake: the
// attempt neither holds its caller nor outlasts its time limit, and fails
// as any failed connect does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/game_state.h"
#include "net/network_match.h"
#include "net/network_settings.h"
#include "net/server_connection.h"
#include "tests/support/full_accept_queue.h"
#include "tests/support/log_capture.h"

namespace {

constexpr uint32_t kTimeLimitMs = 300;

class ConnectTimeLimitTest : public ::testing::Test {
 protected:
  std::string failedLog() const {
    return "サーバに接続 127.0.0.1:" + std::to_string(busy.port()) + "\nサーバへの接続が失敗\n";
  }

  FullAcceptQueue busy;
  LogCapture log;
  ServerConnection connection;
};

// The clock is the test's: every step before the time limit returns with
// the connect still under way, which a blocking connect could not.
TEST_F(ConnectTimeLimitTest, EachPollReturnsAtOnceAndTheAttemptFailsAtTheLimit) {
  const uint32_t start = 0xFFFFFF00;  // the time limit lies across the wrap of the clock
  connection.beginConnect("127.0.0.1", busy.port(), start, kTimeLimitMs);
  EXPECT_EQ(connection.state(), ConnectionState::Connecting);

  for (const uint32_t elapsed : {0u, 1u, 150u, kTimeLimitMs - 1}) {
    SCOPED_TRACE(elapsed);
    EXPECT_EQ(connection.pollConnect(start + elapsed), ConnectionState::Connecting);
    connection.sendNickname("Alice");
    EXPECT_FALSE(connection.receiveUnit());
  }
  EXPECT_EQ(log.text(), "サーバに接続 127.0.0.1:" + std::to_string(busy.port()) + "\n");

  EXPECT_EQ(connection.pollConnect(start + kTimeLimitMs), ConnectionState::Unreachable);
  EXPECT_EQ(log.text(), failedLog());
  EXPECT_EQ(connection.pollConnect(start + kTimeLimitMs + 1), ConnectionState::Unreachable);
  EXPECT_EQ(log.text(), failedLog());
}

// The bot's connect waits, but no longer than the time limit.
TEST_F(ConnectTimeLimitTest, TheWaitingConnectGivesUpAtTheLimit) {
  EXPECT_EQ(connection.connectToServer("127.0.0.1", busy.port(), kTimeLimitMs), -1);
  EXPECT_EQ(connection.state(), ConnectionState::Unreachable);
  EXPECT_EQ(log.text(), failedLog());
}

// The bot starts its matches so: the settings' time limit, and nothing sent.
TEST_F(ConnectTimeLimitTest, StartingAMatchGivesUpAtTheSettingsLimit) {
  NetworkSettings settings;
  settings.hostname = "127.0.0.1";
  settings.port = busy.port();
  settings.nickname = "Robo";
  settings.connectTimeLimitMs = kTimeLimitMs;
  NetworkMatch match;
  GameState game;

  EXPECT_EQ(startNetworkMatch(match, game, settings, 0), -1);
  EXPECT_EQ(match.connection.state(), ConnectionState::Unreachable);
  EXPECT_EQ(log.text(), failedLog());
}

}  // namespace
