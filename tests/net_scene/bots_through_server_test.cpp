// Two bots play each other through the real match server: each client's
// lockstep must agree with the other's, turn by turn.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "replay/replay_file.h"
#include "tests/net_scene/child_process.h"
#include "tests/replay/temp_dir_fixture.h"

namespace {

using BotsThroughServer = TempDirTest;

// The port from the server's first line, "listening on ADDRESS:PORT".
std::string listeningPort(const std::string& outPath) {
  // Polls every 20 ms for up to 5000 ms, reopening the file each time so newly written output is
  // seen; returns an empty string on timeout, which the test checks.
  for (int waited = 0; waited < 5000; waited += 20) {
    std::ifstream out(outPath);
    std::string line;
    if (std::getline(out, line) && line.rfind("listening on ", 0) == 0) {
      return line.substr(line.rfind(':') + 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "";
}

// The "key: value" lines of a bot's standard output.
std::map<std::string, std::string> reportOf(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(": ");
    // Lines without ": " are skipped, and a repeated key keeps its last value.
    if (colon != std::string::npos) values[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return values;
}

TEST_F(BotsThroughServer, BothSidesFinishTheSameMatchAndSaveMirroredReplays) {
  // Port 0 lets the server pick a free port, which is read back from its output; the seed is
  // fixed.
  ChildProcess server({TAMADROP_SERVER_TOOL, "--port", "0", "--seed", "7"}, "server.txt",
                      "server-err.txt");
  const std::string port = listeningPort("server.txt");
  ASSERT_NE(port, "") << readFile("server-err.txt");
  // Each bot saves its replays under a folder named after its nickname.
  const auto bot = [&](const std::string& name, const std::string& ai) {
    return std::vector<std::string>{
        TAMADROP_BOT_TOOL, "--host", "127.0.0.1", "--port", port, "--nickname", name, "--ai", ai,
        "--replay-dir",    name};
  };
  ChildProcess alice(bot("Alice", "OldAI"), "alice.txt", "alice-err.txt");
  ChildProcess bob(bot("Bob", "TeikeiAI"), "bob.txt", "bob-err.txt");

  // Each bot gets 120 seconds and must exit with 0; the server is stopped only after both have
  // finished.
  EXPECT_EQ(alice.finish(std::chrono::seconds(120)), 0) << readFile("alice-err.txt");
  EXPECT_EQ(bob.finish(std::chrono::seconds(120)), 0) << readFile("bob-err.txt");
  server.terminate();
  server.finish();

  auto aliceReport = reportOf(readFile("alice.txt"));
  auto bobReport = reportOf(readFile("bob.txt"));
  // What one side's result requires the other side to report.
  const std::map<std::string, std::string> mirrored{
      {"won", "lost"}, {"lost", "won"}, {"draw", "draw"}};
  // Checked first, since at() would throw on a result outside the map.
  ASSERT_EQ(mirrored.count(aliceReport["result"]), 1u) << readFile("alice.txt");
  EXPECT_EQ(bobReport["result"], mirrored.at(aliceReport["result"]));
  // Replay names put the saving player first, then the opponent, with index 0000.
  EXPECT_EQ(aliceReport["replay"], "Alice/replay/Alice_vs_Bob_0000.rep");
  EXPECT_EQ(bobReport["replay"], "Bob/replay/Bob_vs_Alice_0000.rep");
  ReplayData seenByAlice;
  ReplayData seenByBob;
  ASSERT_EQ(readReplayFile(aliceReport["replay"], seenByAlice), 0);
  ASSERT_EQ(readReplayFile(bobReport["replay"], seenByBob), 0);
  // Alice's second player is Bob's first, so names and histories swap while the next table and
  // ojama bytes are shared; a non-empty history shows that turns were actually played.
  EXPECT_EQ(seenByAlice.name2, seenByBob.name1);
  EXPECT_EQ(seenByAlice.nextTable, seenByBob.nextTable);
  EXPECT_EQ(seenByAlice.ojamaBytes, seenByBob.ojamaBytes);
  EXPECT_EQ(seenByAlice.history1, seenByBob.history2);
  EXPECT_EQ(seenByAlice.history2, seenByBob.history1);
  EXPECT_FALSE(seenByAlice.history1.empty());
}

}  // namespace
