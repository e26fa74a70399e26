#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ai/roster/opponent_by_name.h"

enum class MatchMode { Single, Series, Bench, Yardstick, Help, Version };

// What the command line of tamadrop-match asks for.
struct MatchOptions {
  MatchMode mode = MatchMode::Single;
  std::string player1 = "OldAI";
  std::string player2 = "TeikeiAI";
  std::optional<uint32_t> seed;
  int32_t maxTurns = 500;
  std::optional<std::string> outPath;
  int32_t games = 0;
  std::string builder;  // the opponent that --yardstick measures
  int32_t pairs = 30;
  bool saveReplays = false;
  bool verbose = false;
  ProgramRules rules{.logFolder = "."};
};

struct ParsedOptions {
  MatchOptions options;
  std::string error;  // why the command line is wrong; empty when it is right
};

ParsedOptions parseMatchOptions(int argc, const char* const* argv);

// The lines of --help that list the options.
std::string matchOptionHelp();
