/*
 * Turns the command line of tamadrop-match into MatchOptions. optionTable builds one table whose
 * readers write straight into the MatchOptions it is given; readCommandLine walks the arguments
 * through it, and combinationProblem then picks the mode from which options were given and rejects
 * those that do not go together. The same table, built over a throwaway MatchOptions, also gives
 * the --help lines, so the help lists exactly the options the parser accepts.
 */
#include "tools/match/match_options.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ai/roster/opponent_by_name.h"
#include "base/command_line.h"
#include "replay/replay_file.h"

namespace {

constexpr std::size_t kHelpColumn = 19;
constexpr int32_t kYardstickGames = 200;
constexpr int32_t kMostYardstickPairs = 100;

// The reader refuses a value that is neither a known opponent nor a program, and then leaves name
// as it was.
OptionValueReader opponentInto(std::string& name) {
  return [&name](const std::string& value) {
    if (!isOpponentOrProgram(value)) return false;
    name = value;
    return true;
  };
}

// The readers and setters hold references into options, so the table must not outlive it.
std::vector<CommandLineOption> optionTable(MatchOptions& options) {
  std::vector<CommandLineOption> table{
      {.name = "--p1",
       .placeholder = "NAME",
       .help = "player 1: " + opponentNameList() +
               "\n(default OldAI); or cmd:PROGRAM ARGS…, a program that\n"
               "plays through the opponent protocol (split as a shell\n"
               "splits words, but no shell is run)",
       .expected = opponentOrProgramList(),
       .read = opponentInto(options.player1)},
      {.name = "--p2",
       .placeholder = "NAME",
       .help = "player 2 (default TeikeiAI)",
       .expected = opponentOrProgramList(),
       .read = opponentInto(options.player2)},
      {.name = "--seed",
       .placeholder = "N",
       .help = "draw the NextTable and the random players' moves from N\n"
               "(0 to 4294967295), so that the match can be repeated;\n"
               "without it a seed is drawn at random and printed",
       .expected = "a number from 0 to 4294967295",
       .read = numberInto<uint32_t>(options.seed)},
      {.name = "--max-turns",
       .placeholder = "N",
       .help = "stop an undecided match after N turns (default 500, at\n"
               "most 11184723, the longest replay that can be read back)",
       .expected = "a number from 1 to 11184723",
       .read = numberInto<int32_t>(options.maxTurns, 1, kMaxReplayTurns)},
      {.name = "--out",
       .placeholder = "FILE",
       .help = "write the replay to FILE instead of\n"
               "./replay/P1_vs_P2_NNNN.rep (first free number)",
       .read = textInto(options.outPath)},
      {.name = "--games",
       .placeholder = "N",
       .help = "play N matches, the first with the seed, then seed + 1\n"
               "and so on (mod 2^32), and print the wins, draws and the\n"
               "average number of turns, and each player's longest chain\n"
               "of the series with the average of its longest chain per\n"
               "match; shows a progress bar when standard error is a\n"
               "terminal",
       .expected = "a positive number",
       .read = numberInto<int32_t>(options.games, 1)},
      {.name = "--save-replays",
       .help = "with --games: save every match in ./replay/ (otherwise\n"
               "a series writes no replay)",
       .set = [&options] { options.saveReplays = true; }},
      {.name = "--bench",
       .help = "play a fixed set of seeded matches and print their turns,\n"
               "the signature of their Histories (FNV-1a 64 over the turn\n"
               "records, in replay file order, match after match) and the\n"
               "time taken; takes no other option than --verbose"},
      {.name = "--yardstick",
       .placeholder = "NAME",
       .help = "measure how NAME builds a chain alone: on each seed it\n"
               "places --pairs pairs while the other side passes, with\n"
               "its firing held where it can hold it (ChainAI), and the\n"
               "longest chain that one more placement of any pair sets\n"
               "off is counted; prints the average, the median and the\n"
               "distribution over --games seeds from --seed (default\n"
               "200 seeds from 1)",
       .expected = opponentOrProgramList(),
       .read = opponentInto(options.builder)},
      {.name = "--pairs",
       .placeholder = "N",
       .help = "with --yardstick: the pairs placed before the chain is\n"
               "counted (default 30, at most 100)",
       .expected = "a number from 1 to 100",
       .read = numberInto<int32_t>(options.pairs, 1, kMostYardstickPairs)},
      {.name = "--verbose",
       .help = "print the opponents' and the engine's log lines on\n"
               "standard error",
       .set = [&options] { options.verbose = true; }},
  };
  // The options for programs playing through the protocol follow the built-in ones, and --help and
  // --version come last.
  for (CommandLineOption& option : programRuleOptions(options.rules)) {
    table.push_back(std::move(option));
  }
  table.push_back(helpOption([&options] { options.mode = MatchMode::Help; }));
  table.push_back(versionOption([&options] { options.mode = MatchMode::Version; }));
  return table;
}

// reading.given holds the names of the options that appeared on the command line.
bool given(const CommandLineReading& reading, std::string_view name) {
  return std::find(reading.given.begin(), reading.given.end(), name) != reading.given.end();
}

// The options that go together; the last of --help and --version wins over
// every other option.
std::string combinationProblem(const CommandLineReading& reading, MatchOptions& options) {
  // Help and Version are set by their own options while reading, so they win over every
  // combination check.
  if (options.mode == MatchMode::Help || options.mode == MatchMode::Version) return "";
  // The mode is set even when the check then fails; the caller reports the error anyway. E.g.
  // --bench --verbose passes, --bench --seed 3 fails.
  if (given(reading, "--bench")) {
    options.mode = MatchMode::Bench;
    const bool alone = std::all_of(reading.given.begin(), reading.given.end(), [](auto name) {
      return name == "--bench" || name == "--verbose";
    });
    return alone ? "" : "--bench takes no other option than --verbose";
  }
  if (given(reading, "--yardstick")) {
    options.mode = MatchMode::Yardstick;
    // A yardstick run defaults to seed 1 and 200 games, unlike a series; explicit values still
    // win.
    if (!given(reading, "--seed")) options.seed = 1;
    if (!given(reading, "--games")) options.games = kYardstickGames;
    // These options describe a match between two players, which a yardstick run does not play.
    for (const std::string_view name : {"--p1", "--p2", "--out", "--save-replays", "--max-turns"}) {
      if (given(reading, name)) return std::string(name) + " cannot go with --yardstick";
    }
    return "";
  }
  // Reached only without --bench and --yardstick, the one mode that reads --pairs.
  if (given(reading, "--pairs")) return "--pairs goes with --yardstick";
  // --games picks Series; e.g. --games 10 --out a.rep fails, since one file cannot hold ten
  // replays.
  if (given(reading, "--games")) {
    options.mode = MatchMode::Series;
    return options.outPath ? "--out names one replay and cannot go with --games" : "";
  }
  // Otherwise the mode stays Single, which saves one replay anyway, so --save-replays has no use
  // there.
  return options.saveReplays ? "--save-replays goes with --games" : "";
}

}  // namespace

ParsedOptions parseMatchOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  const CommandLineReading reading = readCommandLine(
      optionTable(parsed.options), std::span(argv + 1, static_cast<std::size_t>(argc - 1)));
  parsed.error = reading.error;
  // Combinations are checked only when every option was read without error, so a bad value or
  // unknown option is reported first.
  if (parsed.error.empty()) parsed.error = combinationProblem(reading, parsed.options);
  return parsed;
}

std::string matchOptionHelp() {
  // The table needs a MatchOptions to bind its readers to; nothing here is ever read.
  MatchOptions unused;
  return helpLines(optionTable(unused), kHelpColumn);
}
