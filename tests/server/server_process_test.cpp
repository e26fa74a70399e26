// tamadrop-server as a program: its first line, its command line and a clean
// stop on a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

#include "tests/server/scripted_client.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch_folder_fixture.h"
#include "tests/support/server_process.h"

namespace {

// Each test in a scratch folder, where the runs leave their output.
using ServerProcessTest = ScratchFolderTest;

TEST_F(ServerProcessTest, SigintClosesEveryConnectionAndEndsWithStatusZero) {
  ServerProcess server({"--port", "0"});
  ASSERT_TRUE(
      std::regex_match(server.firstLine(), std::regex("listening on 127\\.0\\.0\\.1:[0-9]+")))
      << server.firstLine();
  ASSERT_NE(server.port(), 0);
  ScriptedClient alice(server.port());
  ScriptedClient bob(server.port());
  ScriptedClient carol(server.port());
  alice.join("Alice");
  bob.join("Bob");
  ASSERT_EQ(alice.receive(2), encodeMatchingEstablished());
  ASSERT_EQ(bob.receive(2), encodeMatchingEstablished());

  const ServerProcess::Ending ending = server.stop(SIGINT);
  EXPECT_EQ(ending.exitStatus, 0);
  EXPECT_TRUE(alice.closedByServer());
  EXPECT_TRUE(carol.closedByServer());
  const std::string last = "closing 3 connections and 1 unfinished matches\nstopped on SIGINT\n";
  ASSERT_GE(ending.output.size(), last.size());
  EXPECT_EQ(ending.output.substr(ending.output.size() - last.size()), last) << ending.output;
}

TEST_F(ServerProcessTest, AWrongCommandLineEndsWithStatusTwoAndOneLine) {
  const ToolRun run = runTool(serverToolPath(), "--port 65536");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "tamadrop-server: --port takes a port from 0 to 65535, not '65536' (see --help)\n");
}

TEST_F(ServerProcessTest, HelpNamesEveryOption) {
  const ToolRun run = runTool(serverToolPath(), "--help");
  EXPECT_EQ(run.status, 0);
  for (const char* option :
       {"--port", "--bind", "--idle-timeout", "--seed", "--max-per-address", "--drain-timeout",
        "--metrics-port", "--help", "SIGTERM", "/healthz", "/metrics"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST_F(ServerProcessTest, APortInUseEndsWithStatusOne) {
  const LoopbackListener taken;
  const std::string port = std::to_string(taken.port());
  const std::pair<std::string, std::string> cases[] = {
      {"--port " + port, "tamadrop-server: cannot listen: bind 127.0.0.1:" + port},
      {"--port 0 --metrics-port " + port,
       "tamadrop-server: cannot listen for metrics: bind 127.0.0.1:" + port},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(arguments);
    const ToolRun run = runTool(serverToolPath(), arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(error), std::string::npos) << run.err;
  }
}

}  // namespace
