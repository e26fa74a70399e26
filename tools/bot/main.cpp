// tamadrop-bot: a computer opponent that plays network matches through the
// match server, on the same lockstep code as the game's network scene.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "ai/ask_opponent.h"
#include "ai/roster/opponent_by_name.h"
#include "base/broken_pipe.h"
#include "base/log.h"
#include "base/outside_text.h"
#include "engine/game_state.h"
#include "install/install_layout.h"
#include "install/player_folder.h"
#include "net/network_match.h"
#include "net/network_settings.h"
#include "protocol/protocol.h"
#include "tamadrop_version.h"
#include "tools/bot/bot_options.h"
#include "tools/bot/default_replay_folder.h"

namespace {

constexpr int kMatchFailure = 1;
constexpr int kUsageFailure = 2;
constexpr std::chrono::milliseconds kPollInterval{5};
// With --games 0, the wait after a failure or a match that ended before its
// first turn; it doubles with each one in a row up to the longest. So no
// server or opponent can make the bot queue again, and save a replay, more
// than once every few seconds.
constexpr std::chrono::seconds kFirstRetryDelay{1};
constexpr std::chrono::seconds kLongestRetryDelay{8};

std::string helpText() {
  return "usage: tamadrop-bot [OPTIONS]\n"
         "\n"
         "Plays network matches through the match server as player 1, with a\n"
         "computer opponent choosing the moves, and saves their replays like the\n"
         "game.\n"
         "\n"
         "Options:\n" +
         botOptionHelp() +
         "\n"
         "Without ./setting.ini the defaults are the game's: 127.0.0.1, port 2424,\n"
         "NO_NAME.\n"
         "\n"
         "The game's log lines (messages sent and received, the moves chosen) go to\n"
         "standard error. At the end of each match standard output gets two lines:\n"
         "  result: won | lost | draw\n"
         "  replay: PATH\n"
         "\n"
         "Exit status: 0 when every match was played to its end and its replay\n"
         "saved; 1 when the server could not be reached, the connection was lost\n"
         "before the end of a match (closed by the server, or a malformed message\n"
         "from it, which saves no replay), or a replay could not be saved, at the\n"
         "first of these; 2 for a wrong command line. Each failure is explained by\n"
         "one line on standard error.\n"
         "\n"
         "With --games 0 a failure ends nothing: the bot says so on standard error,\n"
         "waits " +
         std::to_string(kFirstRetryDelay.count()) +
         " s and tries again, twice as long after each failure in a row up\n"
         "to " +
         std::to_string(kLongestRetryDelay.count()) +
         " s. A match that ended before its first turn counts as a failure\n"
         "here, though its result and replay are printed. So the bot outlives a\n"
         "restart of the server, queueing again whenever it can, and no server or\n"
         "opponent can make it play faster. SIGINT or SIGTERM stops it.\n";
}

uint32_t nowMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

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

// The result as the opponent protocol tells it.
const char* protocolResult(MatchResult result) {
  switch (result) {
    case MatchResult::Won:
      return "win";
    case MatchResult::Lost:
      return "loss";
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

NetworkSettings settingsFor(const BotOptions& options) {
  NetworkSettings settings;
  loadNetworkSettings(settings);
  if (options.host) settings.hostname = *options.host;
  if (options.port) settings.port = *options.port;
  if (options.nickname) settings.nickname = *options.nickname;
  return settings;
}

// The folder from the command line, else the default one, which is not
// worth failing for: the bot then saves where it was started.
std::string replayDirOf(const BotOptions& options) {
  if (options.replayDir) return *options.replayDir;
  const DefaultReplayFolder folder = defaultReplayFolder(ownExecutable(), processEnvironment());
  if (!folder.error.empty()) {
    failure("cannot use the player's folder for replays (" + folder.error +
            "); saving them in the current folder");
  }
  return folder.folder.string();
}

// Replays are saved below the working directory, so the bot moves there.
bool enterReplayDir(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!error) std::filesystem::current_path(dir, error);
  if (error) failure("cannot use '" + dir + "' for replays: " + error.message());
  return !error;
}

// The opponent is asked once the server's NextTable is in, so that it sees
// the pairs that will really fall.
void answerIfAsked(NetworkMatch& match, GameState& game, ZeruAI& ai) {
  if (!match.inputOpen || !match.nextTableReceived) return;
  const Action answer = askOpponent(ai, game.core, 0);
  game.controls[0].column = answer.column;
  game.controls[0].rotation = answer.rotation;
  confirmMove(match, game, answer.flag);
}

struct MatchRun {
  bool beforeFirstTurn = false;  // the server ended the match before its first turn began
  std::string failure;           // empty when the match ended and its replay is saved
};

MatchRun playOneMatch(const NetworkSettings& settings, const std::string& replayDir,
                      const BotOptions& options) {
  const std::unique_ptr<ZeruAI> ai =
      createOpponent(options.ai, std::random_device{}(), 1, options.rules);
  GameState game;
  NetworkMatch match;
  if (startNetworkMatch(match, game, settings, nowMs()) != 0) {
    return {false, "cannot connect to " + settings.hostname + ":" + std::to_string(settings.port)};
  }
  while (true) {
    pollServer(match, game);
    if (match.ended) break;
    if (!match.connection.isOpen()) {
      return {false, "the connection to the server was lost before the match ended"};
    }
    keepAlive(match, nowMs());
    answerIfAsked(match, game, *ai);
    if (!ai->forfeitReason().empty()) {
      // Leaving is the one way to give up a network match: the server ends it
      // for the other player.
      match.connection.finish();
      return {false, "the program forfeits the match (" + std::string(ai->forfeitReason()) + ")"};
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  ai->matchOver(protocolResult(match.result), "decided");
  std::printf("result: %s\n", resultText(match.result));
  if (match.savedReplayPath.empty()) {
    return {match.firstTurnPending, "the replay could not be saved"};
  }
  const std::filesystem::path replay =
      (std::filesystem::path(replayDir) / match.savedReplayPath).lexically_normal();
  std::printf("replay: %s\n", escapedForLog(replay.string()).c_str());
  return {match.firstTurnPending, ""};
}

// Why an endless run waits before the next match; empty when it need not.
std::string setback(const MatchRun& run) {
  if (!run.failure.empty()) return run.failure;
  if (run.beforeFirstTurn) return "the match ended before its first turn";
  return "";
}

// Plays the matches one after another, each on a fresh connection. A
// finite run ends at the first failure; an endless one waits and tries
// again, longer after each setback in a row, so that it outlives a restart
// of the server and no peer can make it loop.
int play(const BotOptions& options) {
  const NetworkSettings settings = settingsFor(options);
  const std::string replayDir = replayDirOf(options);
  if (!enterReplayDir(replayDir)) return kMatchFailure;
  const bool endless = options.games == 0;
  int32_t finished = 0;
  std::chrono::seconds retryDelay = kFirstRetryDelay;
  while (true) {
    const MatchRun run = playOneMatch(settings, replayDir, options);
    if (!endless) {
      if (!run.failure.empty()) {
        failure(run.failure);
        return kMatchFailure;
      }
      if (++finished == options.games) return 0;
      continue;
    }
    const std::string reason = setback(run);
    if (reason.empty()) {
      retryDelay = kFirstRetryDelay;
      continue;
    }
    failure(reason + "; trying again in " + std::to_string(retryDelay.count()) + " s");
    std::this_thread::sleep_for(retryDelay);
    retryDelay = std::min(2 * retryDelay, kLongestRetryDelay);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ignoreBrokenPipes();
  const ParsedBotOptions parsed = parseBotOptions(argc, argv);
  if (!parsed.error.empty()) {
    failure(parsed.error + " (see --help)");
    return kUsageFailure;
  }
  if (parsed.options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("tamadrop-bot %s\n", kTamadropVersion);
    return 0;
  }
  setLogStream(stderr);
  // Each match's lines go out as they are printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return play(parsed.options);
}
