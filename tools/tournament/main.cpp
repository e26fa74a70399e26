// tamadrop-tournament: plays computer opponents against each other in game
// pairs and rates them.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/broken_pipe.h"
#include "base/log.h"
#include "base/outside_text.h"
#include "tamadrop_version.h"
#include "tools/tournament/forfeit_count.h"
#include "tools/tournament/html_report.h"
#include "tools/tournament/stats/summary.h"
#include "tools/tournament/tournament_options.h"
#include "tools/tournament/tournament_run.h"

namespace {

// Exit status for unreadable or refused input, a summary that fails, or a report that cannot be
// written; 2 marks a bad command line.
constexpr int kFileFailure = 1;
constexpr int kUsageFailure = 2;

int summarizeFiles(const TournamentOptions& options) {
  std::vector<std::vector<GameRecord>> files;
  for (const std::string& path : options.summaryFiles) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Copying through rdbuf fails both when the file cannot be opened and when it yields no
    // characters, so an empty file is also reported as unreadable.
    if (!(text << in.rdbuf())) {
      std::fprintf(stderr, "tamadrop-tournament: cannot read %s\n", escapedForLog(path).c_str());
      return kFileFailure;
    }
    ResultsReading reading = readResults(text.str());
    for (const RefusedLine& refused : reading.refused) {
      std::fprintf(stderr, "tamadrop-tournament: %s line %zu: %s\n", escapedForLog(path).c_str(),
                   refused.number, escapedForLog(refused.reason).c_str());
    }
    // Every refused line of a file is printed first, and nothing is summarized from a file with
    // any refused line.
    if (!reading.refused.empty()) return kFileFailure;
    files.push_back(std::move(reading.games));
  }
  SummaryOptions choices;
  if (options.sprtGiven) choices.sprt = options.sprt;
  // No anchor is passed on as an empty name.
  choices.anchor = options.anchor.value_or("");
  const Summary summary = summarize(files, choices);
  if (!summary.error.empty()) {
    std::fprintf(stderr, "tamadrop-tournament: %s\n", escapedForLog(summary.error).c_str());
    return kFileFailure;
  }
  if (options.json) {
    std::fputs(summaryJson(summary).c_str(), stdout);
  } else {
    // Forfeits are counted over all files joined in order and are printed after the text summary
    // only, never with the JSON.
    std::vector<GameRecord> all;
    for (const std::vector<GameRecord>& games : files)
      all.insert(all.end(), games.begin(), games.end());
    std::fputs((summaryText(summary) + forfeitText(all)).c_str(), stdout);
  }
  if (options.reportPath.empty()) return 0;
  const std::string error = writeHtmlReport(options.reportPath, summary, files);
  if (error.empty()) return 0;
  std::fprintf(stderr, "tamadrop-tournament: %s\n", escapedForLog(error).c_str());
  return kFileFailure;
}

}  // namespace

int main(int argc, char** argv) {
  ignoreBrokenPipes();
  const ParsedTournamentOptions parsed = parseTournamentOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tamadrop-tournament: %s (see --help)\n",
                 escapedForLog(parsed.error).c_str());
    return kUsageFailure;
  }
  const TournamentOptions& options = parsed.options;
  // Log output goes to /dev/null during the run, or to stderr when that cannot be opened; the
  // stream is reset to null before the file is closed.
  std::FILE* quiet = std::fopen("/dev/null", "w");
  setLogStream(quiet == nullptr ? stderr : quiet);
  int status = 0;
  switch (options.mode) {
    case TournamentMode::Help:
      std::fputs(tournamentHelp().c_str(), stdout);
      break;
    case TournamentMode::Version:
      std::printf("tamadrop-tournament %s\n", kTamadropVersion);
      break;
    case TournamentMode::Summary:
      status = summarizeFiles(options);
      break;
    case TournamentMode::Run:
      status = runTournament(options);
      break;
  }
  setLogStream(nullptr);
  if (quiet != nullptr) std::fclose(quiet);
  return status;
}
