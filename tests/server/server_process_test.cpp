// tamadrop-server as a program: its first line, its command line, a clean
// stop on a signal, and running out of descriptors or of a log reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/http_client.h"
#include "tests/server/loopback_from.h"
#include "tests/server/scripted_client.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch_folder_fixture.h"
#include "tests/support/server_process.h"

namespace {

// Each test in a scratch folder, where the runs leave their output.
using ServerProcessTest = ScratchFolderTest;

// The port of the line "PREFIX ADDRESS:PORT" in the output; 0 when there is
// none.
uint16_t portAfter(const std::string& output, const std::string& prefix) {
  std::smatch found;
  if (!std::regex_search(output, found, std::regex(prefix + "[0-9.]+:([0-9]+)\n"))) return 0;
  return static_cast<uint16_t>(std::stoi(found[1]));
}

// tamadrop-server with its standard output a pipe, as under a log
// collector, and its standard error in err.txt.
class ServerOnAPipe {
 public:
  explicit ServerOnAPipe(const std::vector<std::string>& arguments) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    reader_ = ends[0];
    std::vector<std::string> words{serverToolPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "err.txt", O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    ::close(ends[1]);
  }
  ~ServerOnAPipe() {
    closeReader();
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ServerOnAPipe(const ServerOnAPipe&) = delete;
  ServerOnAPipe& operator=(const ServerOnAPipe&) = delete;

  // What the server writes until it has written `count` lines, or what came
  // within 10 s.
  std::string readLines(int count) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::count(text.begin(), text.end(), '\n') < count &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd readable{reader_, POLLIN, 0};
      if (::poll(&readable, 1, 100) != 1) continue;
      char buffer[256];
      const ssize_t got = ::read(reader_, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
  void closeReader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }
  void signal(int signal) const { ::kill(pid_, signal); }
  // Its exit status; -1 when a signal ended it or it did not end within 30 s.
  int waitForEnd() {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int reader_ = -1;
};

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

// The line names what was wrong, with the bytes of the command line escaped
// as in every log line.
TEST_F(ServerProcessTest, AWrongCommandLineEndsWithStatusTwoAndOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"--port 65536", "--port takes a port from 0 to 65535, not '65536'"},
      {"--bind '\x1b[2J'", "--bind takes an IPv4 address, not '\\x1b[2J'"},
      {"'--\x1b]2;x\x07'", "unknown option '--\\x1b]2;x\\x07'"},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(arguments);
    const ToolRun run = runTool(serverToolPath(), arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tamadrop-server: " + error + " (see --help)\n");
  }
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
    EXPECT_EQ(run.out, "") << "no port is listened on";
    EXPECT_NE(run.err.find(error), std::string::npos) << run.err;
  }
}

// Out of descriptors, the server leaves new connections waiting on both
// ports. A metrics connection that ends frees a descriptor, and the player
// waiting is taken then, not only once a game client goes.
TEST_F(ServerProcessTest, AFreedMetricsDescriptorLetsTheWaitingPlayerIn) {
  // The server's own eight descriptors (standard streams, two signals, two
  // listening sockets, epoll) and room for a few connections.
  constexpr rlim_t kDescriptorLimit = 12;
  constexpr int kMetricsConnections = 6;
  ServerProcess server({"--port", "0", "--metrics-port", "0"}, kDescriptorLimit);
  ASSERT_TRUE(server.waitForOutput("metrics on ")) << server.output();
  const uint16_t metricsPort = portAfter(server.output(), "metrics on ");
  std::vector<int> metricsConnections;
  for (int host = 1; host <= kMetricsConnections; ++host) {
    metricsConnections.push_back(
        connectToLoopbackFrom("127.0.0." + std::to_string(10 + host), metricsPort));
  }
  ASSERT_TRUE(server.waitForOutput("cannot accept more metrics connections for now"))
      << server.output();
  ScriptedClient player(server.port());
  ASSERT_TRUE(server.waitForOutput("cannot accept more connections for now")) << server.output();

  for (const int connection : metricsConnections) ::close(connection);
  EXPECT_TRUE(server.waitForOutput("client 1 connected from 127.0.0.1:")) << server.output();
}

// A log collector that restarts leaves the server's standard output a pipe
// without a reader: the lines written then are lost, and nothing else.
TEST_F(ServerProcessTest, AClosedLogPipeLosesTheLinesButNoMatch) {
  ServerOnAPipe server({"--port", "0", "--metrics-port", "0"});
  const std::string firstLines = server.readLines(2);
  const uint16_t port = portAfter(firstLines, "listening on ");
  const uint16_t metricsPort = portAfter(firstLines, "metrics on ");
  ASSERT_NE(port, 0) << firstLines;
  ASSERT_NE(metricsPort, 0) << firstLines;
  server.closeReader();

  ScriptedClient alice(port);
  ScriptedClient bob(port);
  alice.join("Alice");
  bob.join("Bob");
  EXPECT_EQ(alice.receive(2), encodeMatchingEstablished());
  EXPECT_EQ(bob.receive(2), encodeMatchingEstablished());
  EXPECT_EQ(exchangeHttp(metricsPort, "GET /healthz HTTP/1.0\r\n\r\n").body, "ok\n");

  server.signal(SIGTERM);
  alice.close();
  EXPECT_TRUE(bob.closedByServer());
  EXPECT_EQ(server.waitForEnd(), 0);
}

}  // namespace
