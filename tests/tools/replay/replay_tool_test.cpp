#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "replay/replay_file.h"
#include "tests/support/child_process.h"
#include "tests/support/replay_samples.h"
#include "tests/support/scratch_folder_fixture.h"

namespace {

class ReplayToolTest : public ScratchFolderTest {
 protected:
  static ToolRun run(const std::string& arguments) {
    return runTool(TAMADROP_REPLAY_TOOL, arguments);
  }

  // Player 1 stacks six vertical pairs of colours 1 and 2 in column 3 and
  // covers the death cell; player 2 passes every turn.
  static ReplayData stackedMatch() {
    ReplayData data;
    data.name1 = "Alice";
    data.name2 = "Bob";
    data.nextTable = NextTable{std::array<Pair, NextTable::kSize>{}};
    for (Pair& pair : data.nextTable.pairs) pair = {1, 2};
    data.ojamaBytes = {1, 2, 3, 4, 5, 6};
    data.history1.assign(6, Action{1, 3, 0});
    data.history2.assign(6, Action{0, 3, 0});
    return data;
  }

  static std::string emptyField() {
    std::string rows;
    for (int row = 0; row < 13; ++row) rows += std::string(row == 0 ? "" : ",") + "\"000000\"";
    return "[" + rows + "]";
  }
};

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(ReplayToolTest, InfoSummarisesTheMatch) {
  ASSERT_EQ(writeReplayFile("m.rep", stackedMatch()), 0);
  const ToolRun info = run("info m.rep");
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out,
            "player 1: Alice\nplayer 2: Bob\nturns: 6\nresult: player 2 won\nscore: 42 0\n");
  EXPECT_EQ(info.err, "");
}

TEST_F(ReplayToolTest, DumpPrintsThePositionAfterTheResetAndEveryTurn) {
  ReplayData empty = stackedMatch();
  empty.history1.clear();
  empty.history2.clear();
  ASSERT_EQ(writeReplayFile("empty.rep", empty), 0);
  ASSERT_EQ(writeReplayFile("m.rep", stackedMatch()), 0);

  const std::string counters =
      "\"chainCount\":[0,0],\"pendingOjama\":[0,0],\"incomingOjama\":[0,0],\"ojamaCursor\":[0,0],";
  const ToolRun start = run("dump empty.rep");
  EXPECT_EQ(start.status, 0);
  EXPECT_EQ(start.out, "{\"turn\":0,\"status\":[0,0],\"score\":[0,0],\"scoreCarry\":[0,0]," +
                           counters + "\"fields\":[" + emptyField() + "," + emptyField() + "]}\n");

  const ToolRun dump = run("dump m.rep");
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(lineCount(dump.out), 7u);
  const std::string stacked =
      "[\"000000\",\"002000\",\"001000\",\"002000\",\"001000\",\"002000\",\"001000\","
      "\"002000\",\"001000\",\"002000\",\"001000\",\"002000\",\"001000\"]";
  const std::string last = "{\"turn\":6,\"status\":[2,0],\"score\":[42,0],\"scoreCarry\":[42,0]," +
                           counters + "\"fields\":[" + stacked + "," + emptyField() + "]}\n";
  ASSERT_GE(dump.out.size(), last.size());
  EXPECT_EQ(dump.out.substr(dump.out.size() - last.size()), last);
}

// Names from the file and paths from the command line reach the terminal
// with their control bytes escaped.
TEST_F(ReplayToolTest, PrintsOutsideBytesEscaped) {
  ReplayData named = stackedMatch();
  named.name1 = "\x1b]0;title\x07";
  named.name2 =
      "\xc2\x9b"
      "2J";
  ASSERT_EQ(writeReplayFile("m.rep", named), 0);
  const ToolRun info = run("info m.rep");
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out.substr(0, info.out.find("turns:")),
            "player 1: \\x1b]0;title\\x07\nplayer 2: \\xc2\\x9b2J\n");

  const struct {
    std::string arguments;
    std::string err;
  } failures[] = {
      {"info 'm\x1b[2J.rep'", "オープンに失敗:m\\x1b[2J.rep\n"},
      {"'\x1b[2J' m.rep", "tamadrop-replay: unknown command '\\x1b[2J' (see --help)\n"},
      {"render m.rep --out 'none/\x1b[2J.png'",
       "tamadrop-replay: cannot write none/\\x1b[2J.png: No such file or directory\n"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(run(c.arguments).err, c.err);
  }
}

TEST_F(ReplayToolTest, FailsWithOneLineOnStandardError) {
  writeFile("corrupt.rep",
            "\x02"
            "A");
  std::filesystem::copy_file(std::filesystem::path(TAMADROP_SOURCE_DIR) / "README.md", "README.md");
  const char* cases[] = {"info missing.rep", "dump corrupt.rep", "info README.md", "", "info",
                         "show corrupt.rep"};
  for (const char* arguments : cases) {
    SCOPED_TRACE(arguments);
    const ToolRun failed = run(arguments);
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(lineCount(failed.err), 1u) << failed.err;
  }
}

// Neither is read: a FIFO would keep the tool waiting for a writer, and a
// file larger than any replay, even one that starts as a replay, would cost
// its size in memory.
TEST_F(ReplayToolTest, RefusesAFifoAndAFileLargerThanAnyReplayBeforeReadingThem) {
  ASSERT_EQ(::mkfifo("fifo.rep", 0600), 0);
  ASSERT_EQ(writeReplayFile("huge.rep", stackedMatch()), 0);
  std::filesystem::resize_file("huge.rep", kMaxReplayFileBytes + 1);
  const struct {
    const char* file;
    std::string reason;
  } cases[] = {
      {"fifo.rep", "通常のファイルではない"},
      {"huge.rep", std::to_string(kMaxReplayFileBytes) + "バイトを超えている"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ChildProcess info({TAMADROP_REPLAY_TOOL, "info", c.file}, "out.txt", "err.txt");
    EXPECT_EQ(info.finish(std::chrono::seconds(60)), 2);
    EXPECT_EQ(readFile("out.txt"), "");
    EXPECT_EQ(readFile("err.txt"),
              "error:リプレイを読み込めません(" + c.reason + "):" + c.file + "\n");
  }
}

// TeikeiAI against itself from seed 1 never ends: the match runs to the
// turn limit, however high, as the longest matches of the tools do. Each of
// its turns costs time in proportion to the turns before it (40,000 turns
// take about 17 s, a million about three hours), so the reader's limit of
// over 11 million turns is far beyond any match played to its end.
TEST_F(ReplayToolTest, AMatchPlayedToTheTurnLimitReadsBack) {
  const ToolRun match = runTool(
      TAMADROP_MATCH_TOOL, "--p1 TeikeiAI --p2 TeikeiAI --seed 1 --max-turns 5000 --out long.rep");
  ASSERT_EQ(match.status, 0) << match.err;
  const ToolRun info = run("info long.rep");
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.err, "");
  EXPECT_NE(info.out.find("turns: 5000\nresult: unfinished\n"), std::string::npos) << info.out;
}

TEST_F(ReplayToolTest, HelpListsTheCommands) {
  const ToolRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info FILE"), std::string::npos);
  EXPECT_NE(help.out.find("dump FILE"), std::string::npos);
}

}  // namespace
