// tamadrop-match run as a program: its command line, its output and the
// replays it writes.
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "tests/support/scratch_folder_fixture.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "key: value" lines by key, and the keys in their order.
struct Report {
  // keys holds every key in the order printed, repeats included, while values keeps only the last
  // value given for a key.
  std::vector<std::string> keys;
  std::map<std::string, std::string> values;

  explicit Report(const std::string& text) {
    for (const std::string& line : linesOf(text)) {
      // A line is split at its first ": ", so "turns: 7" gives key "turns" and value "7". Blank
      // lines and lines without ": " are skipped.
      const std::size_t colon = line.find(": ");
      if (colon == std::string::npos) continue;
      keys.push_back(line.substr(0, colon));
      values[line.substr(0, colon)] = line.substr(colon + 2);
    }
  }
  // values.at throws std::out_of_range for a key the output lacks. std::stoi throws on text with
  // no leading number, and it reads only the leading integer, so "6 (average 4.0)" gives 6.
  int number(const std::string& key) const { return std::stoi(values.at(key)); }
};

// Each player's longest chain in the replay, counted from the players' status
// alone: every turn that a player starts while chaining resolves one link.
std::array<int, 2> longestChainsIn(const std::string& path) {
  ReplayData replay;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function, and that
  // needs a void return. A failed read still fails the test, and the function goes on.
  EXPECT_EQ(readReplayFile(path, replay), 0) << path;
  // Both counts start at 0, so a player whose status never reads Chaining reports 0.
  std::array<int, 2> longest{};
  std::array<int, 2> links{};
  std::array<PlayerStatus, 2> before{};
  GameState game;
  // The callback runs once per replayed turn. A player's run grows by one when the status seen
  // after the previous turn was Chaining, and resets to 0 otherwise. before is overwritten only
  // after both players are counted, so each turn is judged by the previous turn's status. Statuses
  // Chaining, Chaining, then something else give runs of 1, 2, 0 and a longest of 2.
  replayWholeMatch(game, replay, [&](const GameCore& core) {
    for (int p = 0; p < 2; ++p) {
      links[p] = before[p] == PlayerStatus::Chaining ? links[p] + 1 : 0;
      longest[p] = std::max(longest[p], links[p]);
    }
    before = core.status;
  });
  return longest;
}

class MatchToolTest : public ScratchFolderTest {
 protected:
  // The arguments are one string, split as a shell splits them. Later tests wrap a path in single
  // quotes, and the tool sees it as one argument.
  static ToolRun run(const std::string& arguments) {
    return runTool(TAMADROP_MATCH_TOOL, arguments);
  }
};

TEST_F(MatchToolTest, RefusesAWrongCommandLineWithOneLine) {
  // Every case must end with status 2, nothing on standard output, and exactly one line on
  // standard error that starts with the tool's name. The cases cover unknown names, missing
  // values, numbers out of range (4294967296 is 2^32), numbers with trailing text, options that
  // conflict with --games, --bench or --yardstick, and a stray word.
  const char* cases[] = {
      "--p1 Nobody",
      "--p2 oldai",
      "--p1",
      "--seed -1",
      "--seed 4294967296",
      "--seed 12x",
      "--max-turns 0",
      "--max-turns 11184724",
      "--games 0",
      "--games 2 --out a.rep",
      "--save-replays",
      "--bench --seed 1",
      "--bench --p1 random",
      "--pairs 5",
      "--yardstick ChainAI --pairs 0",
      "--yardstick ChainAI --pairs 101",
      "--yardstick ChainAI --p1 OldAI",
      "--yardstick ChainAI --out a.rep",
      "--yardstick Nobody",
      "--frobnicate",
      "extra",
  };
  for (const char* arguments : cases) {
    SCOPED_TRACE(arguments);
    const ToolRun failed = run(arguments);
    EXPECT_EQ(failed.status, 2);
    EXPECT_EQ(failed.out, "");
    ASSERT_EQ(linesOf(failed.err).size(), 1u) << failed.err;
    EXPECT_EQ(failed.err.rfind("tamadrop-match: ", 0), 0u) << failed.err;
  }
  // Checked after all the refusals: no refused command line created the replay folder.
  EXPECT_FALSE(std::filesystem::exists("replay"));
}

TEST_F(MatchToolTest, OneMatchPrintsTheResultAndSavesTheReplayAsTheGameDoes) {
  // The same seed run twice gives byte-identical replays. The second run takes the next number in
  // ./replay/ (0000, then 0001) rather than overwriting the first.
  const ToolRun first = run("--p1 random --p2 TeikeiAI --seed 3");
  const ToolRun second = run("--p1 random --p2 TeikeiAI --seed 3");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "") << "the log stays quiet without --verbose";
  const Report report(first.out);
  // The comparison is against the whole key list, so both order and completeness of the report are
  // pinned.
  EXPECT_EQ(report.keys, (std::vector<std::string>{"seed", "player 1", "player 2", "result",
                                                   "turns", "score", "longest chain", "replay"}));
  EXPECT_EQ(report.values.at("seed"), "3");
  EXPECT_EQ(report.values.at("player 1"), "random");
  EXPECT_EQ(report.values.at("player 2"), "TeikeiAI");
  EXPECT_EQ(report.values.at("replay"), "./replay/random_vs_TeikeiAI_0000.rep");
  EXPECT_EQ(Report(second.out).values.at("replay"), "./replay/random_vs_TeikeiAI_0001.rep");
  EXPECT_EQ(readFile("replay/random_vs_TeikeiAI_0000.rep"),
            readFile("replay/random_vs_TeikeiAI_0001.rep"));

  ReplayData replay;
  ASSERT_EQ(readReplayFile("replay/random_vs_TeikeiAI_0000.rep", replay), 0);
  EXPECT_EQ(replay.name1, "random");
  EXPECT_EQ(replay.name2, "TeikeiAI");
  // history1 has one entry per turn played, so its length must equal the reported turn count.
  EXPECT_EQ(replay.history1.size(), static_cast<std::size_t>(report.number("turns")));
}

TEST_F(MatchToolTest, WithoutASeedDrawsOneThatRepeatsTheMatch) {
  // With no --seed the tool picks a seed and prints it. Running again with that seed reproduces
  // the replay byte for byte. With --out, no replay folder is made.
  const ToolRun drawn = run("--p1 random --p2 random --out drawn.rep");
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const std::string seed = Report(drawn.out).values.at("seed");
  ASSERT_EQ(run("--p1 random --p2 random --out again.rep --seed " + seed).status, 0);
  EXPECT_EQ(readFile("drawn.rep"), readFile("again.rep"));
  EXPECT_FALSE(std::filesystem::exists("replay"));
}

// Two template opponents mirror each other and never lose.
TEST_F(MatchToolTest, StopsAnUndecidedMatchAtTheTurnLimit) {
  // Cut off after exactly 7 turns, the match reports "unfinished" and 7 turns, and the replay goes
  // to the --out path as given.
  const ToolRun limited = run("--p1 TeikeiAI --p2 TeikeiAI --seed 1 --max-turns 7 --out t.rep");
  ASSERT_EQ(limited.status, 0) << limited.err;
  const Report report(limited.out);
  EXPECT_EQ(report.values.at("result"), "unfinished");
  EXPECT_EQ(report.values.at("turns"), "7");
  EXPECT_EQ(report.values.at("replay"), "t.rep");
}

TEST_F(MatchToolTest, ASeriesCountsTheResultsOfConsecutiveSeeds) {
  const ToolRun series = run("--p1 random --p2 TeikeiAI --seed 10 --games 3");
  ASSERT_EQ(series.status, 0) << series.err;
  EXPECT_EQ(series.err, "") << "no progress bar when standard error is not a terminal";
  const Report report(series.out);
  EXPECT_EQ(report.keys, (std::vector<std::string>{
                             "player 1", "player 2", "games", "first seed", "player 1 wins",
                             "player 2 wins", "draws", "unfinished", "average turns",
                             "player 1 longest chain", "player 2 longest chain"}));
  // Each of the 3 games falls in exactly one of the four outcome counts.
  EXPECT_EQ(report.number("games"), 3);
  EXPECT_EQ(report.number("first seed"), 10);
  EXPECT_EQ(report.number("player 1 wins") + report.number("player 2 wins") +
                report.number("draws") + report.number("unfinished"),
            3);
  EXPECT_FALSE(std::filesystem::exists("replay")) << "a series saves nothing unless asked";

  // The series' average is rebuilt from single runs of seeds 10, 11 and 12, printed to one
  // decimal. Turns of 40, 50 and 36 sum to 126 and print "42.0".
  int turns = 0;
  for (const char* seed : {"10", "11", "12"}) {
    const ToolRun single = run(std::string("--p1 random --p2 TeikeiAI --out s.rep --seed ") + seed);
    turns += Report(single.out).number("turns");
  }
  char average[32];
  std::snprintf(average, sizeof average, "%.1f", turns / 3.0);
  EXPECT_EQ(report.values.at("average turns"), average);
}

TEST_F(MatchToolTest, TheYardstickReportsTheChainsBuiltOnConsecutiveSeeds) {
  const ToolRun measured = run("--yardstick ChainAI --seed 5 --games 3 --pairs 12");
  ASSERT_EQ(measured.status, 0) << measured.err;
  const Report report(measured.out);
  // At least 10 keys: the nine fixed ones and at least one "links N" line.
  ASSERT_GE(report.keys.size(), 10u) << measured.out;
  EXPECT_EQ(std::vector<std::string>(report.keys.begin(), report.keys.begin() + 9),
            (std::vector<std::string>{"yardstick", "games", "first seed", "pairs", "average",
                                      "median", "longest", "topped out", "fired chains"}));
  EXPECT_EQ(report.number("first seed"), 5);
  EXPECT_EQ(report.number("pairs"), 12);
  EXPECT_EQ(report.number("fired chains"), 0) << "ChainAI holds its fire";
  int games = 0;
  int links = 0;
  // report.number throws for a missing key, so a "links N" line is needed for every N from 0 to
  // longest, zero counts included. Counts of links 0: 1 and links 2: 2 give 3 games and 4 links,
  // so the average prints "1.33".
  for (int count = 0; count <= report.number("longest"); ++count) {
    const int seeds = report.number("links " + std::to_string(count));
    games += seeds;
    links += seeds * count;
  }
  EXPECT_EQ(games, 3) << "the distribution counts every seed once";
  char average[32];
  std::snprintf(average, sizeof average, "%.2f", links / 3.0);
  EXPECT_EQ(report.values.at("average"), average);
}

// Random players reach chains of several links now and then: seed 7 gives
// player 2 one of five, seeds 1 to 3 player 1 one of six.
TEST_F(MatchToolTest, ReportsTheLongestChainsThatTheReplaysShow) {
  // The tool's "longest chain" for one match is the two players' longest chains, and it must agree
  // with what longestChainsIn finds in the saved replay.
  const ToolRun single = run("--p1 random --p2 random --seed 7 --out single.rep");
  ASSERT_EQ(single.status, 0) << single.err;
  EXPECT_EQ(Report(single.out).values.at("longest chain"), "2 5");
  EXPECT_EQ(longestChainsIn("single.rep"), (std::array<int, 2>{2, 5}));

  // Each player's series line is "max (average mean)" over seeds 1 to 3, recomputed from each
  // seed's own replay. longest[0] == 6 pins that these seeds still give player 1 a six-link chain.
  const ToolRun series = run("--p1 random --p2 random --seed 1 --games 3");
  ASSERT_EQ(series.status, 0) << series.err;
  std::array<int, 2> longest{};
  std::array<int, 2> sum{};
  for (const char* seed : {"1", "2", "3"}) {
    ASSERT_EQ(run(std::string("--p1 random --p2 random --out s.rep --seed ") + seed).status, 0);
    const std::array<int, 2> chains = longestChainsIn("s.rep");
    for (int p = 0; p < 2; ++p) {
      longest[p] = std::max(longest[p], chains[p]);
      sum[p] += chains[p];
    }
  }
  EXPECT_EQ(longest[0], 6);
  for (int p = 0; p < 2; ++p) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%d (average %.1f)", longest[p], sum[p] / 3.0);
    EXPECT_EQ(Report(series.out).values.at("player " + std::to_string(p + 1) + " longest chain"),
              expected);
  }
}

TEST_F(MatchToolTest, ASeriesSavesEveryReplayWhenAsked) {
  // With --save-replays, a two-game series writes exactly two numbered replays, 0000 and 0001.
  const ToolRun series = run("--p1 random --p2 random --seed 4 --games 2 --save-replays");
  ASSERT_EQ(series.status, 0) << series.err;
  EXPECT_TRUE(std::filesystem::exists("replay/random_vs_random_0000.rep"));
  EXPECT_TRUE(std::filesystem::exists("replay/random_vs_random_0001.rep"));
  EXPECT_FALSE(std::filesystem::exists("replay/random_vs_random_0002.rep"));
}

TEST_F(MatchToolTest, AReplayThatCannotBeWrittenFailsWithTheReason) {
  // A replay path inside a missing folder still prints the report without its replay line, exits
  // with 1, and gives one standard-error line that starts with "error:".
  const ToolRun failed = run("--p1 random --p2 random --seed 1 --out missing/m.rep");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(Report(failed.out).values.count("replay"), 0u);
  EXPECT_EQ(Report(failed.out).values.at("seed"), "1");
  ASSERT_EQ(linesOf(failed.err).size(), 1u) << failed.err;
  EXPECT_EQ(failed.err.rfind("error:", 0), 0u) << failed.err;
}

// Paths and options from the command line reach the terminal with their
// control bytes escaped; the file keeps its name.
TEST_F(MatchToolTest, PrintsOutsideBytesEscaped) {
  // The path holds a real ESC byte. The report shows it as the four characters \x1b, while the
  // file on disk keeps the byte. An unknown option is escaped the same way in the refusal.
  const ToolRun saved = run("--p1 random --p2 random --seed 1 --max-turns 1 --out 'm\x1b[2J.rep'");
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(Report(saved.out).values.at("replay"), "m\\x1b[2J.rep");
  EXPECT_TRUE(std::filesystem::exists("m\x1b[2J.rep"));

  const ToolRun refused = run("'--\x1b[2J'");
  EXPECT_EQ(refused.err, "tamadrop-match: unknown option '--\\x1b[2J' (see --help)\n");
}

TEST_F(MatchToolTest, VerbosePrintsTheOpponentsWorkingOnStandardError) {
  // --verbose sends the opponent's own printing to standard error: it starts with "print : 1" and
  // holds an "Action(1," line, while standard output keeps its usual report.
  const ToolRun verbose =
      run("--p1 OldAI --p2 random --seed 7 --max-turns 1 --out v.rep --verbose");
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_EQ(verbose.err.rfind("print : 1\n", 0), 0u) << verbose.err;
  EXPECT_NE(verbose.err.find("\nAction(1,"), std::string::npos) << verbose.err;
  EXPECT_EQ(Report(verbose.out).values.at("turns"), "1");
}

TEST_F(MatchToolTest, HelpDescribesTheOptions) {
  // --help exits with 0, and the help text must name each option together with its placeholder.
  const ToolRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--p1 NAME", "--seed N", "--max-turns N", "--out FILE", "--games N",
                             "--save-replays", "--bench", "--verbose"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
