#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ai/roster/opponent_by_name.h"

// What the command line of tamadrop-bot asks for. What is not given comes
// from ./setting.ini, as in the game.
struct BotOptions {
  bool help = false;
  bool version = false;
  std::optional<std::string> host;
  std::optional<int32_t> port;
  std::optional<std::string> nickname;
  std::string ai = "OldAI";
  // Without it, the folder that defaultReplayFolder() names.
  std::optional<std::string> replayDir;
  int32_t games = 1;                     // matches one after another; 0: without end
  ProgramRules rules{.logFolder = "."};  // for a program that plays through the protocol
};

struct ParsedBotOptions {
  BotOptions options;
  std::string error;  // why the command line is wrong; empty when it is right
};

ParsedBotOptions parseBotOptions(int argc, const char* const* argv);

// The lines of --help that list the options.
std::string botOptionHelp();
