#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/roster/opponent_by_name.h"
#include "tools/tournament/stats/sprt.h"

enum class TournamentMode { Run, Summary, Help, Version };
enum class TournamentFormat { RoundRobin, Gauntlet, Sprt };

// Where the seeds of the game pairs come from: a range, or a file with one
// seed a line.
struct SeedSource {
  uint32_t first = 1;
  std::optional<uint32_t> last;  // with --seeds FIRST-LAST
  std::optional<std::string> file;
};

// Which part of a run this process plays: pair index mod count == index - 1.
struct Shard {
  int32_t index = 1;
  int32_t count = 1;
};

// What the command line of tamadrop-tournament asks for.
struct TournamentOptions {
  TournamentMode mode = TournamentMode::Run;
  std::vector<std::string> opponents;
  TournamentFormat format = TournamentFormat::RoundRobin;
  std::optional<int32_t> pairs;
  SeedSource seeds;
  std::string resultsPath;
  std::string reportPath;  // empty for no report
  bool resume = false;
  int32_t jobs = 0;  // 0: one per core
  int32_t maxTurns = 2000;
  int32_t maxForfeitsInARow = 10;
  SprtBounds sprt{.elo0 = 0, .elo1 = 5, .alpha = 0.05, .beta = 0.05};
  bool sprtGiven = false;  // one of --elo0, --elo1, --alpha and --beta
  Shard shard;
  ProgramRules rules{.logFolder = "."};
  // The summary command's files and choices.
  std::vector<std::string> summaryFiles;
  bool json = false;
  std::optional<std::string> anchor;
};

struct ParsedTournamentOptions {
  TournamentOptions options;
  std::string error;  // why the command line is wrong; empty when it is right
};

ParsedTournamentOptions parseTournamentOptions(int argc, const char* const* argv);

// The whole of --help.
std::string tournamentHelp();
