#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/outside/outside_opponent.h"
#include "ai/zeru_ai.h"
#include "base/command_line.h"

// The built-in computer opponents, in the order messages list them.
std::vector<std::string_view> opponentNames();
bool isOpponentName(std::string_view name);
// The names as a message lists them: "OldAI, TeikeiAI, ChainAI or random".
std::string opponentNameList();

// Besides the built-in names, "cmd:PROGRAM ARGS…" names a program that plays
// through the opponent protocol.
bool isOpponentOrProgram(std::string_view name);
// "OldAI, TeikeiAI, ChainAI, random or cmd:PROGRAM ARGS…".
std::string opponentOrProgramList();

// How the programs that "cmd:" names run in a match.
struct ProgramRules {
  std::chrono::milliseconds budget{1000};
  std::chrono::milliseconds grace{50};
  std::chrono::milliseconds startup{10000};
  uint64_t memoryMiB = 1024;  // the address space a program may take; 0: no limit
  bool sandbox = false;
  // Each program's standard error goes to playerN-stderr.log in this folder;
  // empty: it is dropped.
  std::string logFolder;
};

// The options that set the rules, for every tool that runs programs.
std::vector<CommandLineOption> programRuleOptions(ProgramRules& rules);

// How the program of `words` runs as player `playerNumber` under the rules.
OutsideSettings programSettings(std::vector<std::string> words, const ProgramRules& rules,
                                int32_t playerNumber);

// The opponent with exactly this name, or nothing for any other name. Only
// "random" uses the seed; "random" and programs use the player number (1 or
// 2) of their side. A program is started and greeted at once.
std::unique_ptr<ZeruAI> createOpponent(std::string_view name, uint32_t seed, int32_t playerNumber,
                                       const ProgramRules& rules = {});

// The opponent `name` as the build yardstick plays it: ChainAI with its
// firing held; the others, which cannot hold theirs, as createOpponent makes
// them.
std::unique_ptr<ZeruAI> createBuilder(std::string_view name, uint32_t seed,
                                      const ProgramRules& rules = {});

// The name a match shows for the opponent created from `name`: the name
// itself for a built-in one, for a program the name it gives in its greeting
// (which this waits for), or the program's file name when it gives none.
std::string playerNameOf(std::string_view name, ZeruAI& opponent);
