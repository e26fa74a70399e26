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
#include "base/log.h"
#include "base/outside_text.h"
#include "engine/game_state.h"
#include "net/network_match.h"
#include "net/network_settings.h"
#include "protocol/protocol.h"
#include "tamadrop_version.h"
#include "tools/bot/bot_options.h"

namespace {

constexpr int kMatchFailure = 1;
constexpr int kUsageFailure = 2;
constexpr std::chrono::milliseconds kPollInterval{5};
// With --games 0, the wait after a failed match or connection; it doubles
// with each failure in a row up to the longest.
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
         "With --games 0 a failure ends nothing: the bot says so on standard error\n"
         "and, unless the match had ended, waits " +
         std::to_string(kFirstRetryDelay.count()) +
         " s and tries again, twice as long\n"
         "after each failure in a row up to " +
         std::to_string(kLongestRetryDelay.count()) +
         " s. So it outlives a restart of the\n"
         "server, queueing again whenever it can. SIGINT or SIGTERM stops it.\n";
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
  bool ended = false;   // the server ended the match, and the result is printed
  std::string failure;  // empty when the replay is saved too
};

MatchRun playOneMatch(const NetworkSettings& settings, const BotOptions& options) {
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
  if (match.savedReplayPath.empty()) return {true, "the replay could not be saved"};
  const std::filesystem::path replay =
      (std::filesystem::path(options.replayDir) / match.savedReplayPath).lexically_normal();
  std::printf("replay: %s\n", escapedForLog(replay.string()).c_str());
  return {true, ""};
}

// Plays the matches one after another, each on a fresh connection. A
// finite run ends at the first failure; an endless one waits and tries
// again, longer after each failure in a row, so that it outlives a restart
// of the server.
int play(const BotOptions& options) {
  const NetworkSettings settings = settingsFor(options);
  if (!enterReplayDir(options.replayDir)) return kMatchFailure;
  const bool endless = options.games == 0;
  int32_t finished = 0;
  std::chrono::seconds retryDelay = kFirstRetryDelay;
  while (true) {
    const MatchRun run = playOneMatch(settings, options);
    if (run.failure.empty()) {
      if (!endless && ++finished == options.games) return 0;
      retryDelay = kFirstRetryDelay;
    } else if (!endless) {
      failure(run.failure);
      return kMatchFailure;
    } else if (run.ended) {
      failure(run.failure);
    } else {
      failure(run.failure + "; trying again in " + std::to_string(retryDelay.count()) + " s");
      std::this_thread::sleep_for(retryDelay);
      retryDelay = std::min(2 * retryDelay, kLongestRetryDelay);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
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
