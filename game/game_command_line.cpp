#include "game/game_command_line.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "base/outside_text.h"
#include "tamadrop_version.h"

namespace {

constexpr int kUsageFailure = 2;

constexpr const char* kUsage = "usage: tamadrop [--help | --version]";

constexpr const char* kHelp =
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
    "Options:\n"
    "  -h, --help   show this text\n"
    "  --version    print the version\n";

}  // namespace

int answerCommandLine(int argc, const char* const* argv) {
  const std::string_view first = argv[1];
  const bool help = first == "-h" || first == "--help";
  const bool version = first == "--version";
  if (argc == 2 && version) {
    std::printf("tamadrop %s\n", kTamadropVersion);
    return 0;
  }
  if (argc == 2 && help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  const std::string unexpected = escapedForLog(help || version ? argv[2] : argv[1]);
  std::fprintf(stderr, "tamadrop: unexpected argument '%s'; %s\n", unexpected.c_str(), kUsage);
  return kUsageFailure;
}
