// tamadrop-opponent: a built-in computer opponent as an outside program that
// speaks the opponent protocol, and a checker of other such programs.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ai/outside/command_words.h"
#include "ai/roster/opponent_by_name.h"
#include "base/broken_pipe.h"
#include "base/command_line.h"
#include "base/log.h"
#include "base/outside_text.h"
#include "tamadrop_version.h"
#include "tools/opponent/opponent_check.h"
#include "tools/opponent/protocol_speaker.h"

namespace {

// Exit statuses: 1 when --check found at least one failure, 2 for a command-line error. 0 is the
// status for everything else.
constexpr int kCheckFailure = 1;
constexpr int kUsageFailure = 2;
constexpr std::size_t kHelpColumn = 19;

enum class Mode { Speak, Check, Help, Version };

// The read callbacks of optionTable fill this struct. mode starts as Speak and switches as
// --check, --help or --version are read.
struct OpponentOptions {
  Mode mode = Mode::Speak;
  std::string ai;
  uint32_t seed = 0;
  std::vector<std::string> program;
  ProgramRules rules;
};

// Every read lambda captures `options` by reference, so the returned table must not outlive it. A
// read that returns false rejects the value. The rule options from programRuleOptions are appended
// after --check, so the help lists them there.
std::vector<CommandLineOption> optionTable(OpponentOptions& options) {
  std::vector<CommandLineOption> table{
      {.name = "--ai",
       .placeholder = "NAME",
       .help = "speak the protocol on standard input and output as\n" + opponentNameList(),
       .expected = opponentNameList(),
       .read =
           [&options](const std::string& value) {
             if (!isOpponentName(value)) return false;
             options.ai = value;
             return true;
           }},
      {.name = "--seed",
       .placeholder = "N",
       .help = "with --ai random: draw its moves from N (default 0)",
       .expected = "a number from 0 to 4294967295",
       .read = numberInto<uint32_t>(options.seed)},
      {.name = "--check",
       .placeholder = "cmd:PROGRAM",
       .help = "run the program through the handshake and a set of\n"
               "tricky positions, and say what it gets wrong",
       .expected = "cmd:PROGRAM ARGS…",
       .read =
           [&options](const std::string& value) {
             std::optional<std::vector<std::string>> words = programWords(value);
             if (!words) return false;
             options.program = std::move(*words);
             options.mode = Mode::Check;
             return true;
           }},
  };
  for (CommandLineOption& option : programRuleOptions(options.rules)) {
    table.push_back(std::move(option));
  }
  // Help and version only record the mode; main acts on it after the whole command line has been
  // read.
  table.push_back(helpOption([&options] { options.mode = Mode::Help; }));
  table.push_back(versionOption([&options] { options.mode = Mode::Version; }));
  return table;
}

std::string helpText() {
  // The table is built here only for its help text; the values in `unused` are never read.
  OpponentOptions unused;
  return "usage: tamadrop-opponent --ai NAME [--seed N]\n"
         "       tamadrop-opponent --check 'cmd:PROGRAM ARGS…' [OPTIONS]\n"
         "\n"
         "With --ai, plays a built-in computer opponent through the opponent\n"
         "protocol (doc/opponent-protocol.md) on standard input and output, so that\n"
         "any runner can play it. With --check, runs a program that speaks the\n"
         "protocol and prints one line per check: ok or FAIL, what was checked,\n"
         "and what the program did; the options from --budget-ms on go with it.\n"
         "\n"
         "Options:\n" +
         helpLines(optionTable(unused), kHelpColumn) +
         "\n"
         "Exit status: 0; with --check, 1 when a check failed; 2 for a wrong\n"
         "command line (one line on standard error says why).\n";
}

}  // namespace

int main(int argc, char** argv) {
  ignoreBrokenPipes();
  OpponentOptions options;
  // argv + 1 skips the program name, so argc - 1 arguments remain.
  const CommandLineReading reading = readCommandLine(
      optionTable(options), std::span(argv + 1, static_cast<std::size_t>(argc - 1)));
  std::string error = reading.error;
  // Speak is the default mode, so a command line with neither --ai nor --check ends up here.
  if (error.empty() && options.mode == Mode::Speak && options.ai.empty()) {
    error = "name --ai NAME or --check cmd:PROGRAM";
  }
  // --check sets the mode, and --ai sets only the name, so this combination is caught here rather
  // than by the reader.
  if (error.empty() && options.mode == Mode::Check && !options.ai.empty()) {
    error = "--ai and --check do not go together";
  }
  if (!error.empty()) {
    // The error can quote user text, so it is escaped before printing.
    std::fprintf(stderr, "tamadrop-opponent: %s (see --help)\n", escapedForLog(error).c_str());
    return kUsageFailure;
  }
  switch (options.mode) {
    case Mode::Help:
      std::fputs(helpText().c_str(), stdout);
      return 0;
    case Mode::Version:
      std::printf("tamadrop-opponent %s\n", kTamadropVersion);
      return 0;
    case Mode::Check:
      // The forfeits' log lines go with the program's own standard error.
      setLogStream(stderr);
      {
        OutsideSettings settings = programSettings(options.program, options.rules, 1);
        settings.label = "the program";
        // checkOpponent returns the number of failed checks; any nonzero count maps to status 1.
        return checkOpponent(settings, std::cout) == 0 ? 0 : kCheckFailure;
      }
    case Mode::Speak:
      // Standard output is the protocol's: the opponents' log lines stay off it.
      if (std::FILE* quiet = std::fopen("/dev/null", "w")) {
        setLogStream(quiet);
      } else {
        setLogStream(stderr);
      }
      // From here on, the protocol is read and written only through std::cin and std::cout.
      std::ios::sync_with_stdio(false);
      return speakProtocol(options.ai, options.seed, std::cin, std::cout);
  }
  // Reached only if mode holds a value outside the four enumerators.
  return 0;
}
