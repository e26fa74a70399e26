// Programs that play through the opponent protocol, run by tamadrop-match:
// tamadrop-opponent, the two examples and misbehaving programs; and
// tamadrop-opponent's check of other programs.
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/scratch_folder_fixture.h"

namespace {

const std::string kMatch = TAMADROP_MATCH_TOOL;
const std::string kOpponent = TAMADROP_OPPONENT_TOOL;
const std::string kGreedy =
    std::string("python3 ") + TAMADROP_SOURCE_DIR "/examples/opponents/greedy.py";
const std::string kLowestColumn = TAMADROP_LOWEST_COLUMN;
const std::string kScriptedBot = std::string("python3 ") + TAMADROP_SCRIPTED_BOT;

// The programs of this build take the address space that AddressSanitizer
// reserves, when they are built with it.
#if defined(TAMADROP_SANITIZED_PROGRAMS)
const std::string kRules = " --bot-memory-mb 0";
#else
const std::string kRules;
#endif

std::string program(const std::string& words) {
  return "'cmd:" + words + "'" + kRules;
}

// The value of "key: value" in the output; empty when there is none.
std::string valueOf(const std::string& out, const std::string& key) {
  const std::size_t at = out.find(key + ": ");
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size() + 2;
  return out.substr(start, out.find('\n', start) - start);
}

class OpponentToolTest : public ScratchFolderTest {};

// Through tamadrop-opponent, a built-in opponent gives the same replay, byte
// for byte, as in-process: the same moves, and its own name as the player's.
TEST_F(OpponentToolTest, ABuiltInOpponentThroughTheProtocolPlaysAsInProcess) {
  for (const char* seed : {"1", "2", "3"}) {
    for (const char* name : {"ChainAI", "random"}) {
      SCOPED_TRACE(std::string(name) + " seed " + seed);
      const std::string speaker = program(kOpponent + " --ai " + name + " --seed " + seed);
      const ToolRun through =
          runTool(kMatch, std::string("--p1 ") + speaker + " --p2 OldAI --seed " + seed +
                              " --out through.rep");
      const ToolRun inside = runTool(
          kMatch, std::string("--p1 ") + name + " --p2 OldAI --seed " + seed + " --out inside.rep");
      ASSERT_EQ(through.status, 0) << through.err;
      ASSERT_EQ(inside.status, 0) << inside.err;
      EXPECT_EQ(valueOf(through.out, "forfeit"), "");
      EXPECT_EQ(readFile("through.rep"), readFile("inside.rep"));
    }
  }
}

TEST_F(OpponentToolTest, TheExamplesPlayWholeMatchesAndBeatRandom) {
  for (const std::string& example : {kGreedy, kLowestColumn}) {
    SCOPED_TRACE(example);
    const ToolRun run = runTool(kMatch, "--p1 " + program(example) + " --p2 random --seed 5");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(valueOf(run.out, "result"), "player 1 won") << run.out;
    EXPECT_EQ(valueOf(run.out, "forfeit"), "");
  }
}

// A series goes on past every forfeit, and says how many there were.
TEST_F(OpponentToolTest, ASeriesCountsForfeitsAndPlaysOn) {
  const ToolRun run = runTool(kMatch, "--p1 random --p2 " + program(kScriptedBot + " die") +
                                          " --games 3 --seed 1 --budget-ms 2000");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(valueOf(run.out, "player 1 wins"), "3");
  EXPECT_EQ(valueOf(run.out, "player 2 forfeits"), "3");
}

TEST_F(OpponentToolTest, ASingleMatchNamesTheForfeitAndKeepsTheReplayAndTheProgramsErrors) {
  const ToolRun run = runTool(kMatch, "--p1 " + program(kScriptedBot + " wrong-turn") +
                                          " --p2 random --seed 2 --out match.rep --bot-logs .");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(valueOf(run.out, "result"), "player 2 won");
  EXPECT_EQ(valueOf(run.out, "forfeit"), "player 1 illegal");
  EXPECT_NE(readFile("match.rep"), "");
  EXPECT_TRUE(std::filesystem::exists("player1-stderr.log"));
}

TEST_F(OpponentToolTest, TheCheckPassesTheExamplesAndSaysWhatAProgramGetsWrong) {
  for (const std::string& example : {kGreedy, kLowestColumn}) {
    const ToolRun run = runTool(kOpponent, "--check " + program(example));
    EXPECT_EQ(run.status, 0) << example << "\n" << run.out;
    EXPECT_NE(run.out.find("0 of 11 checks failed"), std::string::npos) << run.out;
  }
  const ToolRun random = runTool(kOpponent, "--check " + program(kOpponent + " --ai random"));
  EXPECT_EQ(random.status, 1);
  EXPECT_NE(random.out.find("FAIL  a turn where only passing is safe"), std::string::npos)
      << random.out;
  const ToolRun silent = runTool(
      kOpponent, "--check " + program(kScriptedBot + " silent-start") + " --startup-ms 300");
  EXPECT_EQ(silent.status, 1);
  EXPECT_NE(silent.out.find("FAIL  answers protocol 1 with protocolok: none within 300 ms"),
            std::string::npos)
      << silent.out;
}

}  // namespace
