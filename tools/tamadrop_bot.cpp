// tamadrop-bot: a computer opponent that plays one network match through the
// match server, on the same lockstep code as the game's network scene.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "engine/game_state.h"
#include "engine/log.h"
#include "engine/outside_text.h"
#include "local/ask_opponent.h"
#include "local/opponent_by_name.h"
#include "net/network_match.h"
#include "net/network_settings.h"
#include "net/protocol.h"
#include "tamadrop_version.h"
#include "tools/bot_options.h"

namespace {

// Exit statuses as the help text gives them: 1 for a failed match or save, 2 for a wrong command
// line.
constexpr int kMatchFailure = 1;
constexpr int kUsageFailure = 2;
// The main loop sleeps this long between polls of the server.
constexpr std::chrono::milliseconds kPollInterval{5};

constexpr const char* kHelp =
    "usage: tamadrop-bot [OPTIONS]\n"
    "\n"
    "Plays one network match through the match server as player 1, with a\n"
    "computer opponent choosing the moves, and saves its replay like the game.\n"
    "\n"
    "Options:\n"
    "  --host NAME        the match server (default: HOSTNAME of ./setting.ini)\n"
    "  --port N           its TCP port, 1 to 65535 (default: PORT of ./setting.ini)\n"
    "  --nickname NAME    the name the opponent sees (default: NICKNAME of\n"
    "                     ./setting.ini); at most 62 bytes are sent\n"
    "  --ai NAME          who chooses the moves: OldAI, TeikeiAI or random\n"
    "                     (default OldAI)\n"
    "  --replay-dir DIR   the replay is saved as DIR/replay/NAME1_vs_NAME2_NNNN.rep\n"
    "                     (default: the current folder; DIR is made if missing)\n"
    "  -h, --help         show this text\n"
    "  --version          print the version\n"
    "\n"
    "Without ./setting.ini the defaults are the game's: 127.0.0.1, port 2424,\n"
    "NO_NAME.\n"
    "\n"
    "The game's log lines (messages sent and received, the moves chosen) go to\n"
    "standard error. At the end of the match standard output gets two lines:\n"
    "  result: won | lost | draw\n"
    "  replay: PATH\n"
    "\n"
    "Exit status: 0 when the match was played to its end and the replay saved;\n"
    "1 when the server could not be reached, the connection was lost before the\n"
    "end of the match (closed by the server, or a malformed message from it,\n"
    "which saves no replay), or the replay could not be saved; 2 for a wrong\n"
    "command line. Each failure is explained by one line on standard error.\n";

// The steady clock's millisecond count is cut to 32 bits, so it wraps after about 49.7 days.
uint32_t nowMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Draw, and any value outside the listed ones, reaches the final return.
const char* resultText(MatchResult result) {
  switch (result) {
    case MatchResult::Won:
      return "won";
    case MatchResult::Lost:
      return "lost";
    case MatchResult::Draw:
      break;
  }
  return "draw";
}

// Failure lines carry names and paths from the command line and the settings
// file, so the whole line is escaped.
void failure(const std::string& message) {
  std::fprintf(stderr, "tamadrop-bot: %s\n", escapedForLog(message).c_str());
}

// The settings file is read first, and each option given on the command line then overrides its
// field.
NetworkSettings settingsFor(const BotOptions& options) {
  NetworkSettings settings;
  loadNetworkSettings(settings);
  if (options.host) settings.hostname = *options.host;
  if (options.port) settings.port = *options.port;
  if (options.nickname) settings.nickname = *options.nickname;
  return settings;
}

// Replays are saved below the working directory, so the bot moves there.
bool enterReplayDir(const std::string& dir) {
  std::error_code error;
  // An existing directory is not an error. The working directory changes only if creation
  // succeeded, and one message covers either failure.
  std::filesystem::create_directories(dir, error);
  if (!error) std::filesystem::current_path(dir, error);
  if (error) failure("cannot use '" + dir + "' for replays: " + error.message());
  return !error;
}

// The opponent is asked once the server's NextTable is in, so that it sees
// the pairs that will really fall.
void answerIfAsked(NetworkMatch& match, GameState& game, ZeruAI& ai) {
  // Nothing is chosen until the server's NextTable has arrived and input is open.
  if (!match.inputOpen || !match.nextTableReceived) return;
  const Action answer = askOpponent(ai, game.core, 0);
  // The chosen column and rotation go into controls[0]; confirmMove gets only the flag.
  game.controls[0].column = answer.column;
  game.controls[0].rotation = answer.rotation;
  confirmMove(match, game, answer.flag);
}

int play(const BotOptions& options) {
  const NetworkSettings settings = settingsFor(options);
  // Seeded from random_device, so each run can choose differently. Made before entering the replay
  // folder.
  const std::unique_ptr<ZeruAI> ai = createOpponent(options.ai, std::random_device{}(), 1);
  // Entered before connecting, so the replay, saved relative to the working directory, lands
  // there.
  if (!enterReplayDir(options.replayDir)) return kMatchFailure;
  GameState game;
  NetworkMatch match;
  if (startNetworkMatch(match, game, settings, nowMs()) != 0) {
    failure("cannot connect to " + settings.hostname + ":" + std::to_string(settings.port));
    return kMatchFailure;
  }
  while (true) {
    // Polled before the checks, so a match that ended just before the server closed counts as
    // ended, not lost.
    pollServer(match, game);
    if (match.ended) break;
    if (!match.connection.isOpen()) {
      failure("the connection to the server was lost before the match ended");
      return kMatchFailure;
    }
    keepAlive(match, nowMs());
    answerIfAsked(match, game, *ai);
    std::this_thread::sleep_for(kPollInterval);
  }
  std::printf("result: %s\n", resultText(match.result));
  // An empty path means no replay was saved. stdout is flushed first, so the result line comes
  // before the stderr line when both share a terminal.
  if (match.savedReplayPath.empty()) {
    std::fflush(stdout);
    failure("the replay could not be saved");
    return kMatchFailure;
  }
  // The saved path is relative to the replay folder, which is now the working directory. Joining
  // and normalising gives e.g. "out/replay/a_vs_b_0001.rep" for "./out" and
  // "replay/a_vs_b_0001.rep".
  const std::filesystem::path replay =
      (std::filesystem::path(options.replayDir) / match.savedReplayPath).lexically_normal();
  // Escaped because the file name includes nicknames.
  std::printf("replay: %s\n", escapedForLog(replay.string()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedBotOptions parsed = parseBotOptions(argc, argv);
  // Checked before help and version, so "--help --bad" still exits with status 2.
  if (!parsed.error.empty()) {
    failure(parsed.error + " (see --help)");
    return kUsageFailure;
  }
  if (parsed.options.help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("tamadrop-bot %s\n", kTamadropVersion);
    return 0;
  }
  // Log lines go to stderr only once a match is played, leaving stdout for the result and replay
  // lines.
  setLogStream(stderr);
  return play(parsed.options);
}
