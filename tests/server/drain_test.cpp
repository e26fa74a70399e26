// tamadrop-server as a program on SIGTERM: it drains, letting the matches
// it runs play to their ends, and ends with status 0; a time-out, SIGINT or
// a second SIGTERM cut the drain short.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/server/http_client.h"
#include "tests/server/scripted_match.h"
#include "tests/support/server_process.h"

namespace {

// A server with a match in progress between Alice and Bob, Carol waiting in
// the queue and Dave connected without asking for a match.
class DrainTest : public ::testing::Test {
 protected:
  // Port 0 lets the server choose its own ports; the test reads the port back from the process.
  void start(std::vector<std::string> arguments) {
    for (const char* argument : {"--port", "0", "--seed", "2424"}) arguments.push_back(argument);
    server_ = std::make_unique<ServerProcess>(arguments);
    ASSERT_NE(server_->port(), 0) << server_->firstLine();
    alice_ = std::make_unique<ScriptedClient>(server_->port());
    bob_ = std::make_unique<ScriptedClient>(server_->port());
    alice_->join("Alice");
    // Waiting for the server to log Alice's request before Bob joins fixes the client numbers:
    // Alice 1, Bob 2, Carol 3, Dave 4.
    ASSERT_TRUE(server_->waitForOutput("client 1 asks for a random match\n"));
    bob_->join("Bob");
    // Alice and Bob are paired into the running match.
    openMatch(*alice_, "Alice", *bob_, "Bob", kSeed);
    carol_ = std::make_unique<ScriptedClient>(server_->port());
    carol_->join("Carol");
    dave_ = std::make_unique<ScriptedClient>(server_->port());
    // Carol asked for a match but has no partner, so she waits in the queue.
    ASSERT_TRUE(server_->waitForOutput("client 3 asks for a random match\n"));
    // Dave is connected without asking for a match.
    ASSERT_TRUE(server_->waitForOutput("client 4 connected"));
  }

  // SIGTERM starts the drain. The server reports the one running match and closes the two clients
  // outside it, Carol and Dave.
  void startDrain() {
    server_->signal(SIGTERM);
    ASSERT_TRUE(server_->waitForOutput(
        "draining: no new connections; 1 match left, 2 waiting clients closed\n"))
        << server_->output();
  }

  // Each is held in a unique_ptr so it is created inside start, after the server has reported its
  // port.
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<ScriptedClient> alice_;
  std::unique_ptr<ScriptedClient> bob_;
  std::unique_ptr<ScriptedClient> carol_;
  std::unique_ptr<ScriptedClient> dave_;
};

TEST_F(DrainTest, AMatchInProgressPlaysToItsEndAndThenTheServerEndsWithStatusZero) {
  start({"--metrics-port", "0"});
  const std::string metricsLine = "metrics on 127.0.0.1:";
  const std::string output = server_->output();
  const std::size_t metricsAt = output.find(metricsLine);
  ASSERT_NE(metricsAt, std::string::npos) << output;
  // stoi stops at the first non-digit, so the port is read from the rest of the log line.
  const auto metricsPort =
      static_cast<uint16_t>(std::stoi(output.substr(metricsAt + metricsLine.size())));
  // Before the drain the health check answers ok; during the drain it answers draining.
  EXPECT_EQ(exchangeHttp(metricsPort, "GET /healthz HTTP/1.0\r\n\r\n").body, "ok\n");
  // One turn is played before the drain, so the match is under way when SIGTERM arrives.
  playTurn(*alice_, {1, 3, 0}, *bob_, {1, 3, 0});
  ASSERT_EQ(alice_->receive(2), encodeTurnStart());
  ASSERT_EQ(bob_->receive(2), encodeTurnStart());

  startDrain();
  EXPECT_TRUE(carol_->closedByServer());
  EXPECT_TRUE(dave_->closedByServer());
  // A new connection is refused during the drain, which makes the client constructor throw.
  EXPECT_THROW(ScriptedClient refused(server_->port()), std::runtime_error);
  EXPECT_EQ(exchangeHttp(metricsPort, "GET /healthz HTTP/1.0\r\n\r\n").body, "draining\n");
  // Both players keep making the same move until the game ends, and the test expects a draw.
  const PlayedMatch played = playToTheEnd(*alice_, {1, 3, 0}, *bob_, {1, 3, 0});
  EXPECT_EQ(played.firstEnd, encodeGameEnd(MatchResult::Draw));
  EXPECT_EQ(played.secondEnd, encodeGameEnd(MatchResult::Draw));
  EXPECT_TRUE(alice_->closedByServer());
  EXPECT_TRUE(bob_->closedByServer());

  const ServerProcess::Ending ending = server_->waitForEnd();
  EXPECT_EQ(ending.exitStatus, 0);
  // The log also counts the turn played before the drain, hence turns + 1.
  EXPECT_NE(ending.output.find("match 1 ended after " + std::to_string(played.turns + 1) +
                               " turns: draw between \"Alice\" and \"Bob\"\n"),
            std::string::npos)
      << ending.output;
  // With every match ended, nothing is left to close, and the server stops on its own.
  EXPECT_TRUE(
      ending.output.ends_with("drained: every match has ended\n"
                              "closing 0 connections and 0 unfinished matches\n"
                              "stopped after the drain\n"))
      << ending.output;
}

// One way to cut the drain short: a signal, a drain time-out argument or both. lastLines is the
// ending the output must have.
struct CutShort {
  const char* name;
  std::vector<std::string> arguments;
  int signal;  // sent once the drain has started; 0 for none
  std::string lastLines;
};

// Each CutShort starts the same server and the same drain as DrainTest.
class DrainCutShortTest : public DrainTest, public ::testing::WithParamInterface<CutShort> {};

TEST_P(DrainCutShortTest, ClosesTheUnfinishedMatchAtOnceAndEndsWithStatusZero) {
  start(GetParam().arguments);
  startDrain();
  EXPECT_TRUE(carol_->closedByServer());
  if (GetParam().signal != 0) server_->signal(GetParam().signal);
  const ServerProcess::Ending ending = server_->waitForEnd();
  EXPECT_EQ(ending.exitStatus, 0);
  // Closed without a GameEnd.
  EXPECT_EQ(alice_->receiveMessage(), MessageBytes{});
  // Both players see the connection close with no message, so no GameEnd was sent.
  EXPECT_EQ(bob_->receiveMessage(), MessageBytes{});
  EXPECT_TRUE(ending.output.ends_with(GetParam().lastLines)) << ending.output;
  // No match reached its end, so no "ended after" line appears.
  EXPECT_EQ(ending.output.find(" ended after "), std::string::npos) << ending.output;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DrainCutShortTest,
    ::testing::Values(CutShort{"SecondSigterm",
                               {},
                               SIGTERM,
                               "closing 2 connections and 1 unfinished matches\n"
                               "stopped on SIGTERM during the drain\n"},
                      CutShort{"Sigint",
                               {},
                               SIGINT,
                               "closing 2 connections and 1 unfinished matches\n"
                               "stopped on SIGINT\n"},
                      CutShort{"TimeOut",
                               {"--drain-timeout", "0.5"},
                               0,
                               "drain time-out: closing 1 unfinished match\n"
                               "closing 2 connections and 1 unfinished matches\n"
                               "stopped after the drain\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
