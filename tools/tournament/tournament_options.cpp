/*
 * Parses the command line of the tournament tool into TournamentOptions in one of two shapes: a
 * run (opponents, format, seeds, results file and so on), or the summary command, whose leading
 * arguments up to the first one starting with '-' are results files. Each shape is a table of
 * CommandLineOption entries whose read and set callbacks write straight into one options object by
 * reference, so a table is only usable while that object lives. After readCommandLine fills the
 * options, runProblem or summaryProblem checks the combinations that no single option can judge.
 * tournamentHelp builds the same tables over a throwaway options object only to render their help.
 */
#include "tools/tournament/tournament_options.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include "base/command_line.h"
#include "base/parse_whole.h"

namespace {

// The one column given to helpLines for every block of the help, so that the run, sequential test
// and summary sections line up.
constexpr std::size_t kHelpColumn = 22;

// Whether the option was actually on the command line, which the options object cannot tell, since
// an unset option keeps its default value.
bool given(const CommandLineReading& reading, std::string_view name) {
  return std::find(reading.given.begin(), reading.given.end(), name) != reading.given.end();
}

// "A-B" (with `separator` between) as two whole numbers.
template <typename Number>
std::optional<std::pair<Number, Number>> numberPair(const std::string& value, char separator) {
  // Splits at the first separator only, so everything after it must parse as the second number:
  // "10-20" gives 10 and 20, and a value without the separator gives nothing.
  const std::size_t at = value.find(separator);
  if (at == std::string::npos) return std::nullopt;
  const std::optional<Number> first = parseWhole<Number>(std::string_view(value).substr(0, at));
  const std::optional<Number> second = parseWhole<Number>(std::string_view(value).substr(at + 1));
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

// Every callback captures `options` by reference, so reading the command line fills that object
// directly. The rule options of programRuleOptions are appended last and write into options.rules.
std::vector<CommandLineOption> runOptionTable(TournamentOptions& options) {
  std::vector<CommandLineOption> table{
      {.name = "--opponent",
       .placeholder = "NAME",
       .help = "an opponent, given once for each (at least two): " + opponentNameList() +
               ",\nor cmd:PROGRAM ARGS…, a program that plays through the\n"
               "opponent protocol",
       .expected = opponentOrProgramList(),
       .read =
           [&options](const std::string& value) {
             // Repeated names are accepted here; runProblem rejects them once all options are
             // read.
             if (!isOpponentOrProgram(value)) return false;
             options.opponents.push_back(value);
             return true;
           }},
      {.name = "--format",
       .placeholder = "FORMAT",
       .help = "roundrobin (every two opponents play each other; the\n"
               "default), gauntlet (the first opponent plays each of the\n"
               "others) or sprt (exactly two opponents, until the\n"
               "sequential test decides)",
       .expected = "roundrobin, gauntlet or sprt",
       .read =
           [&options](const std::string& value) {
             // Any other word returns false, so readCommandLine reports the value together with
             // the .expected text.
             if (value == "roundrobin") {
               options.format = TournamentFormat::RoundRobin;
             } else if (value == "gauntlet") {
               options.format = TournamentFormat::Gauntlet;
             } else if (value == "sprt") {
               options.format = TournamentFormat::Sprt;
             } else {
               return false;
             }
             return true;
           }},
      {.name = "--pairs",
       .placeholder = "N",
       .help = "game pairs per pairing, one per seed, each seed played\n"
               "twice with the seats swapped (default: every seed of\n"
               "--seeds or --seed-file, else 100); for sprt the most it\n"
               "plays before it stops undecided (default 10000)",
       .expected = "a positive number",
       .read = numberInto<int32_t>(options.pairs, 1)},
      {.name = "--seeds",
       .placeholder = "FIRST-LAST",
       .help = "the seeds of the game pairs, FIRST to LAST",
       .expected = "two seeds from 0 to 4294967295 as FIRST-LAST, FIRST not above LAST",
       .read =
           [&options](const std::string& value) {
             // FIRST equal to LAST is allowed and gives a single seed, for example "7-7". "9-3" is
             // rejected because FIRST is above LAST.
             const auto range = numberPair<uint32_t>(value, '-');
             if (!range || range->first > range->second) return false;
             options.seeds.first = range->first;
             options.seeds.last = range->second;
             return true;
           }},
      {.name = "--first-seed",
       .placeholder = "N",
       .help = "the seeds are N, N + 1 and so on, one per pair (default 1)",
       .expected = "a number from 0 to 4294967295",
       .read = numberInto<uint32_t>(options.seeds.first)},
      {.name = "--seed-file",
       .placeholder = "FILE",
       .help = "the seeds of the game pairs from FILE, one a line",
       .read = textInto(options.seeds.file)},
      {.name = "--results",
       .placeholder = "FILE",
       .help = "write one JSON line per game to FILE (needed to play)",
       .read = textInto(options.resultsPath)},
      {.name = "--report",
       .placeholder = "FILE",
       .help = "at the end, write the report of the run to FILE: one HTML\n"
               "page with the cross table, the ratings and the sequential\n"
               "test",
       .read = textInto(options.reportPath)},
      {.name = "--resume",
       .help = "continue the run whose results FILE holds: the games with\n"
               "a whole line are not played again (give the same options)",
       .set = [&options] { options.resume = true; }},
      {.name = "--jobs",
       .shortName = "-j",
       .placeholder = "N",
       .help = "play N games at once, each in a process of its own\n"
               "(default: one per core)",
       .expected = "a positive number",
       .read = numberInto<int32_t>(options.jobs, 1)},
      {.name = "--max-turns",
       .placeholder = "N",
       .help = "end an undecided game as a draw after N turns (default\n"
               "2000)",
       .expected = "a positive number",
       .read = numberInto<int32_t>(options.maxTurns, 1)},
      {.name = "--max-forfeits",
       .placeholder = "N",
       .help = "drop an opponent that forfeits N games in a row (default\n"
               "10)",
       .expected = "a positive number",
       .read = numberInto<int32_t>(options.maxForfeitsInARow, 1)},
      {.name = "--shard",
       .placeholder = "K/N",
       .help = "play only part K of N of the run: the game pairs whose\n"
               "index mod N is K - 1 (not with sprt)",
       .expected = "K/N with 1 <= K <= N",
       .read =
           [&options](const std::string& value) {
             // "2/4" gives index 2 of 4, the pairs whose index mod 4 is 1. K below 1 or above N is
             // rejected, and together these also rule out N below 1.
             const auto shard = numberPair<int32_t>(value, '/');
             if (!shard || shard->first < 1 || shard->first > shard->second) return false;
             options.shard = {shard->first, shard->second};
             return true;
           }},
  };
  // Rule options come after the run's own, which is also their order in the help.
  for (CommandLineOption& option : programRuleOptions(options.rules)) {
    table.push_back(std::move(option));
  }
  return table;
}

// The Elo bounds take any number, since their minimum is the lowest double. Whether elo1 lies
// above elo0 is left to sprtBoundsProblem, which both the run and summary checks call.
std::vector<CommandLineOption> sprtOptionTable(TournamentOptions& options) {
  return {
      {.name = "--elo0",
       .placeholder = "E",
       .help = "the sequential test's null hypothesis (default 0)",
       .expected = "a number",
       .read = numberInto<double>(options.sprt.elo0, std::numeric_limits<double>::lowest())},
      {.name = "--elo1",
       .placeholder = "E",
       .help = "its alternative, above E0 (default 5)",
       .expected = "a number",
       .read = numberInto<double>(options.sprt.elo1, std::numeric_limits<double>::lowest())},
      {.name = "--alpha",
       .placeholder = "A",
       .help = "its false positive rate (default 0.05)",
       .expected = "a number from 0 to 1",
       .read = numberInto<double>(options.sprt.alpha, 0.0, 1.0)},
      {.name = "--beta",
       .placeholder = "B",
       .help = "its false negative rate (default 0.05)",
       .expected = "a number from 0 to 1",
       .read = numberInto<double>(options.sprt.beta, 0.0, 1.0)},
  };
}

// --report appears here and in the run table with different help texts, but both write the same
// reportPath field.
std::vector<CommandLineOption> summaryOptionTable(TournamentOptions& options) {
  return {
      {.name = "--json",
       .help = "print the summary as one JSON object",
       .set = [&options] { options.json = true; }},
      {.name = "--anchor",
       .placeholder = "NAME",
       .help = "rate the opponents relative to NAME, held at 0",
       .read = textInto(options.anchor)},
      {.name = "--report",
       .placeholder = "FILE",
       .help = "write the report to FILE as well, one HTML page",
       .read = textInto(options.reportPath)},
  };
}

// Keeps the order: every option of `first`, then every option of `second`, which is also the order
// the help lists them in.
std::vector<CommandLineOption> combined(std::vector<CommandLineOption> first,
                                        std::vector<CommandLineOption> second) {
  for (CommandLineOption& option : second) first.push_back(std::move(option));
  return first;
}

// Help and version only change the mode. Because the mode then is neither Run nor Summary,
// parseTournamentOptions runs no combination check, so --help works on an otherwise incomplete
// command line.
std::vector<CommandLineOption> withHelpAndVersion(std::vector<CommandLineOption> table,
                                                  TournamentOptions& options) {
  table.push_back(helpOption([&options] { options.mode = TournamentMode::Help; }));
  table.push_back(versionOption([&options] { options.mode = TournamentMode::Version; }));
  return table;
}

// Returns the first problem found, in the order checked, or an empty string when there is none.
std::string runProblem(const CommandLineReading& reading, const TournamentOptions& options) {
  const std::size_t count = options.opponents.size();
  if (count < 2) return "a tournament needs at least two --opponent";
  for (std::size_t i = 0; i < count; ++i) {
    // Each opponent is compared only with the ones after it, so the name reported is the first one
    // given that repeats.
    if (std::find(options.opponents.begin() + i + 1, options.opponents.end(),
                  options.opponents[i]) != options.opponents.end()) {
      return "--opponent " + options.opponents[i] + " is given twice";
    }
  }
  if (options.format == TournamentFormat::Sprt && count != 2) {
    return "--format sprt needs exactly two --opponent";
  }
  if (options.resultsPath.empty()) return "--results FILE is needed to play";
  // Counts the three seed options that were given. More than one is refused because they share one
  // SeedSource; --seeds and --first-seed would both set seeds.first, and the later one would
  // silently win.
  if (int(given(reading, "--seeds")) + int(given(reading, "--first-seed")) +
          int(given(reading, "--seed-file")) >
      1) {
    return "--seeds, --first-seed and --seed-file go one at a time";
  }
  if (options.format == TournamentFormat::Sprt && given(reading, "--shard")) {
    return "--shard splits a run of fixed size and cannot go with --format sprt";
  }
  // Empty when the bounds are acceptable, which makes an empty result overall.
  return sprtBoundsProblem(options.sprt);
}

// Takes the options as non-const because it records in sprtGiven whether any sequential test bound
// was given; this can only be told from the reading, since every bound has a default. The flag is
// set before the file check, so it holds even when the check fails.
std::string summaryProblem(const CommandLineReading& reading, TournamentOptions& options) {
  options.sprtGiven = given(reading, "--elo0") || given(reading, "--elo1") ||
                      given(reading, "--alpha") || given(reading, "--beta");
  if (options.summaryFiles.empty()) return "summary needs at least one results file";
  return sprtBoundsProblem(options.sprt);
}

}  // namespace

ParsedTournamentOptions parseTournamentOptions(int argc, const char* const* argv) {
  ParsedTournamentOptions parsed;
  TournamentOptions& options = parsed.options;
  // Skips the program name in argv[0].
  std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  // "summary" switches modes only as the first argument; anywhere else readCommandLine sees it as
  // an ordinary argument.
  const bool summary = !arguments.empty() && std::string_view(arguments[0]) == "summary";
  if (summary) {
    options.mode = TournamentMode::Summary;
    arguments = arguments.subspan(1);
    // Every argument up to the first one starting with '-' is taken as a results file, so a file
    // whose name starts with '-' cannot be given this way. An empty argument counts as a file,
    // since its first character is the terminating '\0'.
    while (!arguments.empty() && arguments[0][0] != '-') {
      options.summaryFiles.emplace_back(arguments[0]);
      arguments = arguments.subspan(1);
    }
  }
  // The sequential test options belong to both shapes; only a run gets the run table, and only the
  // summary gets the summary table.
  const std::vector<CommandLineOption> table =
      withHelpAndVersion(summary ? combined(sprtOptionTable(options), summaryOptionTable(options))
                                 : combined(runOptionTable(options), sprtOptionTable(options)),
                         options);
  const CommandLineReading reading = readCommandLine(table, arguments);
  parsed.error = reading.error;
  // A reading error is returned as it is, without the combination checks.
  if (!parsed.error.empty()) return parsed;
  if (options.mode == TournamentMode::Run) parsed.error = runProblem(reading, options);
  if (options.mode == TournamentMode::Summary) parsed.error = summaryProblem(reading, options);
  return parsed;
}

// The options object only gives the tables something to bind their callbacks to; the callbacks are
// never run here.
std::string tournamentHelp() {
  TournamentOptions unused;
  const HelpEntry summaryCommand[] = {
      {"summary RESULTS... [--elo0 E --elo1 E --alpha A --beta B] [--json] [--anchor NAME] "
       "[--report FILE]",
       "read the results files (of one run, or of all its\n"
       "shards) and print the table of the opponents, their\n"
       "ratings, and for two opponents the sequential test"},
  };
  return "usage: tamadrop-tournament --opponent NAME --opponent NAME... --results FILE\n"
         "                           [OPTIONS]\n"
         "       tamadrop-tournament summary RESULTS... [OPTIONS]\n"
         "\n"
         "Plays computer opponents against each other in game pairs: each seed twice,\n"
         "with the seats swapped. Each game is one JSON line in the results file,\n"
         "written as soon as the game ends; a progress line goes to standard error, and\n"
         "the summary table to standard output at the end.\n"
         "\n"
         "Options:\n" +
         helpLines(withHelpAndVersion(runOptionTable(unused), unused), kHelpColumn) +
         "\n"
         "The sequential test (--format sprt, and summary):\n" +
         helpLines(sprtOptionTable(unused), kHelpColumn) +
         "\n"
         "Command:\n" +
         helpLines(summaryCommand, kHelpColumn) +
         helpLines(summaryOptionTable(unused), kHelpColumn) +
         "\n"
         "Exit status: 0 when the run is whole (also when an opponent was dropped); 1\n"
         "when the results file cannot be read or written, the report cannot be\n"
         "written, or a game ended without a result (--resume plays it again); 2 for a\n"
         "wrong command line (one line on standard error says why).\n";
}
