/*
 * Answers a command line given arguments: one option is read through the shared reader, then help
 * or the version is printed, or the offending argument is reported with the usage line.
 */
#include "game/game_command_line.h"

#include <cstdio>
#include <span>
#include <string>

#include "base/command_line.h"
#include "base/outside_text.h"
#include "tamadrop_version.h"

namespace {

constexpr int kUsageFailure = 2;
constexpr std::size_t kHelpColumn = 15;

constexpr const char* kUsage = "usage: tamadrop [--help | --version]";

constexpr const char* kAbout =
    "usage: tamadrop [--help | --version]\n"
    "\n"
    "Opens the game window. Log lines go to standard output.\n"
    "\n"
    "Installed as PREFIX/bin/tamadrop, the game reads its artwork and sounds\n"
    "from PREFIX/share/tamadrop/data and keeps the replays and setting.ini in\n"
    "$XDG_DATA_HOME/tamadrop (default ~/.local/share/tamadrop), made on first\n"
    "start. Otherwise it uses ./data, ./replay and ./setting.ini of the folder\n"
    "it is started from.\n"
    "\n"
    "Options:\n";

}  // namespace

int answerCommandLine(int argc, const char* const* argv) {
  bool help = false;
  bool version = false;
  // Each option's callback only sets its flag; printing waits until the whole line is checked.
  const CommandLineOption options[] = {
      helpOption([&] { help = true; }),
      versionOption([&] { version = true; }),
  };
  // The game takes one option at most: any argument after it is unexpected.
  const CommandLineReading reading = readCommandLine(options, std::span(argv + 1, 1));
  if (!reading.error.empty() || argc > 2) {
    // When the reader rejects argv[1], argv[1] is reported; when argv[1] is accepted but more
    // arguments follow, argv[2] is reported. Either is escaped before printing.
    const std::string unexpected = escapedForLog(reading.error.empty() ? argv[2] : argv[1]);
    std::fprintf(stderr, "tamadrop: unexpected argument '%s'; %s\n", unexpected.c_str(), kUsage);
    return kUsageFailure;
  }
  // Help is the fixed text followed by the option lines from helpLines, laid out at kHelpColumn.
  if (help) std::fputs((kAbout + helpLines(options, kHelpColumn)).c_str(), stdout);
  if (version) std::printf("tamadrop %s\n", kTamadropVersion);
  return 0;
}
