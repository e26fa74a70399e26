// tamadrop-tournament run as a program: the games it plays, the results file
// it writes, and how a run continues after it was stopped.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder_fixture.h"
#include "tools/tournament/stats/game_record.h"

namespace {

const std::string kTool = TAMADROP_TOURNAMENT_TOOL;
// The single quotes keep the program and its argument together as one --opponent value.
const std::string kDyingBot = std::string("'cmd:python3 ") + TAMADROP_SCRIPTED_BOT + " die'";

// getline also returns a last line that has no newline, so a half-written record counts as a line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every caller expects each line to read as a game, including the file a resumed run has
// continued.
std::vector<GameRecord> gamesIn(const std::string& path) {
  const ResultsReading reading = readResults(readFile(path));
  EXPECT_TRUE(reading.refused.empty()) << path;
  return reading.games;
}

// The lines of the files as a set that does not depend on the order the games
// ended in, nor on the think times, which no two runs share.
std::multiset<std::string> playedGames(const std::vector<std::string>& paths) {
  // Think times are set to 0 before formatting so that equal games give equal lines. The multiset
  // still shows a game that was written twice.
  std::multiset<std::string> games;
  for (const std::string& path : paths) {
    for (GameRecord game : gamesIn(path)) {
      game.think1Median = game.think1Max = game.think2Median = game.think2Max = 0;
      games.insert(resultLine(game));
    }
  }
  return games;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class TournamentToolTest : public ScratchFolderTest {
 protected:
  static ToolRun run(const std::string& arguments) { return runTool(kTool, arguments); }
};

TEST_F(TournamentToolTest, RefusesAWrongCommandLineWithOneLine) {
  const char* cases[] = {
      "--opponent OldAI --results r.jsonl",
      "--opponent OldAI --opponent Nobody --results r.jsonl",
      "--opponent OldAI --opponent OldAI --results r.jsonl",
      "--opponent OldAI --opponent random",
      "--format sprt --opponent OldAI --opponent random --opponent TeikeiAI --results r.jsonl",
      "--format sprt --opponent OldAI --opponent random --shard 1/2 --results r.jsonl",
      "--opponent OldAI --opponent random --shard 3/2 --results r.jsonl",
      "--opponent OldAI --opponent random --seeds 5-2 --results r.jsonl",
      "--opponent OldAI --opponent random --seeds 1-4 --first-seed 3 --results r.jsonl",
      "--opponent OldAI --opponent random --elo0 5 --elo1 5 --results r.jsonl",
      "--opponent OldAI --opponent random -j 0 --results r.jsonl",
      "summary",
      "summary r.jsonl --opponent OldAI",
  };
  for (const char* arguments : cases) {
    const ToolRun result = run(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    // Each refusal exits with status 2 and one line on stderr.
    EXPECT_EQ(linesOf(result.err).size(), 1u) << arguments << "\n" << result.err;
  }
}

struct FormatCase {
  const char* arguments;
  std::set<std::pair<std::string, std::string>> matchups;
};

// Seeds 7-8 give two seeds, so each matchup plays two pairs of two games. The default format plays
// every opponent against every other; the gauntlet plays the first against each of the rest.
TEST_F(TournamentToolTest, EachSeedIsPlayedTwiceWithTheSeatsSwapped) {
  const FormatCase cases[] = {
      {"--opponent OldAI --opponent TeikeiAI --opponent random",
       {{"OldAI", "TeikeiAI"}, {"OldAI", "random"}, {"TeikeiAI", "random"}}},
      {"--format gauntlet --opponent random --opponent OldAI --opponent TeikeiAI "
       "--opponent ChainAI",
       {{"random", "OldAI"}, {"random", "TeikeiAI"}, {"random", "ChainAI"}}},
  };
  for (const FormatCase& c : cases) {
    std::filesystem::remove("r.jsonl");
    const ToolRun result =
        run(std::string(c.arguments) + " --seeds 7-8 --max-turns 40 -j 2 --results r.jsonl");
    ASSERT_EQ(result.status, 0) << c.arguments << "\n" << result.err;
    // Each game pair: one matchup, one seed, both seatings.
    std::map<uint64_t, std::vector<GameRecord>> pairs;
    for (const GameRecord& game : gamesIn("r.jsonl")) pairs[game.pair].push_back(game);
    // Two pairs per matchup, one for each seed.
    EXPECT_EQ(pairs.size(), c.matchups.size() * 2) << c.arguments;
    std::multiset<std::tuple<std::string, std::string, uint64_t>> seen;
    for (const auto& [pair, games] : pairs) {
      ASSERT_EQ(games.size(), 2u) << c.arguments << " pair " << pair;
      EXPECT_EQ(games[0].seed, games[1].seed);
      EXPECT_EQ(games[0].p1, games[1].p2);
      EXPECT_EQ(games[0].p2, games[1].p1);
      for (const GameRecord& game : games) {
        EXPECT_LE(game.turns, 40);
        // A game cut off by --max-turns ends at exactly 40 turns as a draw.
        if (game.reason == "maxturns") {
          EXPECT_EQ(game.turns, 40);
          EXPECT_EQ(game.winner, 0);
        }
        EXPECT_LE(game.think1Median, game.think1Max);
      }
      // A pair's first record may have either seating, so the names are put in matchup order
      // before the pair is counted.
      const bool firstSeated = c.matchups.contains({games[0].p1, games[0].p2});
      seen.insert({firstSeated ? games[0].p1 : games[0].p2, firstSeated ? games[0].p2 : games[0].p1,
                   games[0].seed});
    }
    for (const auto& [first, second] : c.matchups) {
      for (const uint64_t seed : {7u, 8u}) {
        EXPECT_EQ(seen.count({first, second, seed}), 1u) << first << " " << second << " " << seed;
      }
    }
    // Four games per matchup: 3 matchups give 12.
    EXPECT_TRUE(contains(result.out, "games: " + std::to_string(c.matchups.size() * 4)))
        << result.out;
  }
}

TEST_F(TournamentToolTest, AResumedRunEqualsOneThatWasNeverStopped) {
  const std::string arguments =
      "--opponent OldAI --opponent TeikeiAI --opponent random --pairs 12 --max-turns 150 -j 2";
  ASSERT_EQ(run(arguments + " --results whole.jsonl").status, 0);
  const std::size_t total = gamesIn("whole.jsonl").size();
  // 3 matchups × 12 pairs × 2 games = 72.
  ASSERT_EQ(total, 72u);

  std::vector<std::string> command{kTool};
  std::istringstream words(arguments + " --results stopped.jsonl");
  // Splitting on spaces works because these arguments hold no quotes.
  for (std::string word; words >> word;) command.push_back(word);
  {
    ChildProcess stopped(command, "stopped-out.txt", "stopped-err.txt");
    ASSERT_TRUE(stopped.started());
    // Polls every 2 ms until 4 lines are written or 30 seconds have passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (linesOf(readFile("stopped.jsonl")).size() < 4 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }  // killed with SIGKILL here
  const std::size_t kept = linesOf(readFile("stopped.jsonl")).size();
  ASSERT_GE(kept, 4u);
  // A run that finished before the kill would leave nothing to resume.
  ASSERT_LT(kept, total) << "the run ended before it could be stopped";
  // As if the kill had come in the middle of a write.
  writeFile("stopped.jsonl", readFile("stopped.jsonl") + R"({"schema":1,"pair":3,"seed":)");

  // Without --resume, a results file that already holds games is refused with status 1.
  const ToolRun fresh = run(arguments + " --results stopped.jsonl");
  EXPECT_EQ(fresh.status, 1) << "a file with results is not overwritten";
  // A different set of opponents must not continue this file, even with --resume.
  const ToolRun other =
      run("--opponent OldAI --opponent ChainAI --pairs 12 --max-turns 150 "
          "--resume --results stopped.jsonl");
  EXPECT_EQ(other.status, 1) << "nor continued by another run";

  const ToolRun resumed = run(arguments + " --resume --results stopped.jsonl");
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  // The resumed file holds the same games as the uninterrupted run, with no duplicates or losses.
  // Since gamesIn refuses no line, the broken tail must be gone.
  EXPECT_EQ(playedGames({"stopped.jsonl"}), playedGames({"whole.jsonl"}));
  // Resuming a file that is already complete plays nothing more, and must print the same report.
  EXPECT_EQ(resumed.out, run(arguments + " --resume --results whole.jsonl").out);
}

TEST_F(TournamentToolTest, ForfeitsLoseApartAndDropAnOpponentThatKeepsForfeiting) {
  // -j 1 plays the games one at a time, so the forfeit count is fixed. Each matchup has 3 pairs, 6
  // games.
  const ToolRun result = run("--opponent random --opponent " + kDyingBot +
                             " --opponent TeikeiAI --pairs 3 --max-forfeits 3 --max-turns 40 "
                             "-j 1 --results r.jsonl");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<GameRecord> games = gamesIn("r.jsonl");
  int32_t forfeited = 0;
  int32_t withoutTheBot = 0;
  for (const GameRecord& game : games) {
    const bool botPlays = contains(game.p1, "scripted_bot") || contains(game.p2, "scripted_bot");
    withoutTheBot += botPlays ? 0 : 1;
    if (!botPlays) continue;
    ++forfeited;
    EXPECT_EQ(game.reason, "crash");
    // The bot's opponent wins: player 2 when the bot sits as player 1, and the other way round.
    EXPECT_EQ(game.winner, contains(game.p1, "scripted_bot") ? 2 : 1);
  }
  // The third forfeit in a row drops the bot; the other two play on.
  EXPECT_EQ(forfeited, 3);
  // random against TeikeiAI plays all 6 of its games.
  EXPECT_EQ(withoutTheBot, 6);
  EXPECT_TRUE(contains(result.err, "die forfeited 3 games in a row and is dropped from the run"))
      << result.err;
  EXPECT_TRUE(contains(result.out,
                       "forfeits (within the losses above):\n"
                       "  cmd:python3 " TAMADROP_SCRIPTED_BOT " die  3 (crash 3)\n"))
      << result.out;
  // The forfeits are kept in the results file, since a summary made from the file alone shows them
  // too.
  EXPECT_TRUE(contains(run("summary r.jsonl").out, "die  3 (crash 3)"));
}

TEST_F(TournamentToolTest, ShardsTogetherAreTheWholeRun) {
  const std::string arguments =
      "--opponent TeikeiAI --opponent random --opponent OldAI --pairs 3 --max-turns 60 -j 1";
  ASSERT_EQ(run(arguments + " --results whole.jsonl").status, 0);
  ASSERT_EQ(run(arguments + " --shard 1/2 --results part1.jsonl").status, 0);
  ASSERT_EQ(run(arguments + " --shard 2/2 --results part2.jsonl").status, 0);
  // The two shards split the games of the run between them, with nothing repeated or left out.
  EXPECT_EQ(playedGames({"part1.jsonl", "part2.jsonl"}), playedGames({"whole.jsonl"}));
  EXPECT_NE(playedGames({"part1.jsonl"}), playedGames({"part2.jsonl"}));
  const ToolRun whole = run("summary whole.jsonl");
  // The summaries must not depend on how the games are spread over files, in text or in JSON.
  EXPECT_EQ(run("summary part1.jsonl part2.jsonl").out, whole.out);
  EXPECT_EQ(run("summary part1.jsonl part2.jsonl --json").out,
            run("summary whole.jsonl --json").out);
}

TEST_F(TournamentToolTest, TheSequentialTestStopsOnceItDecides) {
  const ToolRun result =
      run("--format sprt --opponent ChainAI --opponent random --elo0 0 --elo1 300 --pairs 200 "
          "--max-turns 200 -j 2 --results r.jsonl --report run.html");
  ASSERT_EQ(result.status, 0) << result.err;
  // 200 pairs would be 400 games; the test expects the decision long before that.
  EXPECT_LT(gamesIn("r.jsonl").size(), 100u);
  EXPECT_TRUE(contains(result.out, "SPRT of ChainAI")) << result.out;
  EXPECT_TRUE(contains(result.out, ", H1")) << result.out;
  // The running LLR is printed on stderr while the run goes on.
  EXPECT_TRUE(contains(result.err, "LLR ")) << result.err;

  const ToolRun summary = run("summary r.jsonl --elo0 0 --elo1 300 --report summary.html");
  ASSERT_EQ(summary.status, 0) << summary.err;
  // The summary's first opponent is player 1 of the first game written,
  // which may be either.
  const std::string summaryDecision = contains(summary.out, ", H1") ? "H1" : "H0";
  for (const auto& [page, decision] :
       {std::pair{"run.html", std::string("H1")}, std::pair{"summary.html", summaryDecision}}) {
    const std::string text = readFile(page);
    // Both reports draw the LLR line and show the decision.
    EXPECT_TRUE(contains(text, "<polyline class=\"llr-line\"")) << page;
    EXPECT_TRUE(contains(text, "<span class=\"decision\">" + decision + "</span>")) << page;
  }
}

TEST_F(TournamentToolTest, AReportThatCannotBeWrittenFailsWithOneLineAndLeavesThePathAlone) {
  // A directory in place of the report makes it impossible to replace, and its contents must
  // survive.
  std::filesystem::create_directory("report.html");
  writeFile("report.html/kept", "kept");
  const ToolRun played =
      run("--opponent random --opponent TeikeiAI --pairs 1 --max-turns 20 -j 1 "
          "--results r.jsonl --report report.html");
  EXPECT_EQ(played.status, 1);
  const std::vector<std::string> lines = linesOf(played.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("tamadrop-tournament: cannot replace report.html: "))
      << played.err;
  // The games are still written even though the report fails: one pair, two games.
  EXPECT_EQ(gamesIn("r.jsonl").size(), 2u);

  const ToolRun summary = run("summary r.jsonl --report report.html");
  EXPECT_EQ(summary.status, 1);
  EXPECT_EQ(linesOf(summary.err).size(), 1u) << summary.err;
  EXPECT_EQ(readFile("report.html/kept"), "kept");
  // Only these four entries may remain, so a temporary report file must not be left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            4)
      << "r.jsonl, report.html, out.txt and err.txt, and no temporary file";
}

}  // namespace
