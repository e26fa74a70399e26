// tamadrop-match: computer against computer without a window.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "ai/computer_match.h"
#include "ai/match/seeded_match.h"
#include "base/broken_pipe.h"
#include "base/log.h"
#include "base/outside_text.h"
#include "engine/game_state.h"
#include "tamadrop_version.h"
#include "tools/match/match_bench.h"
#include "tools/match/match_options.h"
#include "tools/match/match_replay.h"
#include "tools/match/match_yardstick.h"

namespace {

// Exit statuses that the --help text in kOutput promises: 1 when a replay cannot be written, 2 for
// a wrong command line.
constexpr int kWriteFailure = 1;
constexpr int kUsageFailure = 2;

constexpr const char* kAbout =
    "usage: tamadrop-match [OPTIONS]\n"
    "\n"
    "Plays computer against computer without a window, until a player has lost\n"
    "or the turn limit is reached.\n"
    "\n"
    "Options:\n";

constexpr const char* kOutput =
    "\n"
    "A single match prints, one fact per line:\n"
    "  seed: N\n"
    "  player 1: NAME\n"
    "  player 2: NAME\n"
    "  result: player 1 won | player 2 won | draw | unfinished\n"
    "  forfeit: player N start | time | illegal | crash   (only after a forfeit)\n"
    "  turns: N\n"
    "  score: SCORE1 SCORE2\n"
    "  longest chain: LINKS1 LINKS2\n"
    "  replay: PATH\n"
    "\n"
    "Exit status: 0 on success, 1 when a replay could not be written, 2 for a\n"
    "wrong command line (one line on standard error says why).\n";

// A seed given with --seed is used as it is; otherwise one is drawn from the random device, and
// the callers print it so that the match or series can be played again with --seed.
uint32_t chosenSeed(const MatchOptions& options) {
  return options.seed ? *options.seed : std::random_device{}();
}

SeededMatch matchOf(const MatchOptions& options, uint32_t seed) {
  return {options.player1, options.player2, seed, options.maxTurns, options.rules};
}

// The facts are printed even when the replay then cannot be written; that case leaves out the
// replay line and makes the exit status 1.
int runSingle(const MatchOptions& options) {
  const uint32_t seed = chosenSeed(options);
  GameState game;
  const PlayedMatch played = playSeededMatch(game, matchOf(options, seed));
  const LongestChains& chains = played.chains;
  std::printf("seed: %u\n", seed);
  std::printf("player 1: %s\n", escapedForLog(options.player1).c_str());
  std::printf("player 2: %s\n", escapedForLog(options.player2).c_str());
  std::printf("result: %s\n", outcomeText(matchOutcome(game.core)));
  // Only a player who forfeited gets a forfeit line, so a normal match prints none and a match can
  // print two.
  for (int32_t p = 0; p < 2; ++p) {
    if (!played.forfeits[p].empty()) {
      std::printf("forfeit: player %d %s\n", p + 1, played.forfeits[p].c_str());
    }
  }
  std::printf("turns: %d\n", game.core.turn);
  std::printf("score: %d %d\n", game.core.score[0], game.core.score[1]);
  std::printf("longest chain: %d %d\n", chains.links[0], chains.links[1]);
  // Flushed before the replay is written, so these lines are out on standard output before any log
  // lines that writing the replay sends to standard error.
  std::fflush(stdout);
  const std::optional<std::string> path = writeMatchReplay(game, options.outPath);
  if (!path) return kWriteFailure;
  std::printf("replay: %s\n", escapedForLog(*path).c_str());
  return 0;
}

// A bar on standard error that redraws itself in place.
class ProgressBar {
 public:
  explicit ProgressBar(bool shown) : shown_(shown) {}

  void show(int32_t done, int32_t total) const {
    if (!shown_) return;
    constexpr int32_t kWidth = 40;
    // The product is taken in 64 bits so that done times the width cannot overflow; e.g. 3 of 8
    // done gives 3*40/8 = 15 marks and 25 dots. Callers pass a total of at least 1.
    const int32_t filled = static_cast<int32_t>(int64_t{done} * kWidth / total);
    std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total);
    std::fflush(stderr);
  }

  // Returns to the start of the line and erases it with an ANSI escape, so the bar leaves nothing
  // behind on the terminal.
  void clear() const {
    if (shown_) std::fputs("\r\033[K", stderr);
  }

 private:
  bool shown_;
};

// Totals of a series, filled by add() once per match; the averages are made later by dividing by
// the number of games.
struct SeriesTally {
  int32_t wins[2] = {0, 0};
  int32_t draws = 0;
  int32_t unfinished = 0;
  int64_t turns = 0;
  int32_t longestChain[2] = {0, 0};
  int64_t longestChainSum[2] = {0, 0};  // of each match's longest chain

  int32_t forfeits[2] = {0, 0};

  void add(const GameCore& core, const PlayedMatch& played) {
    const LongestChains& chains = played.chains;
    // A forfeit counts once per match and player, whatever its kind.
    for (int32_t p = 0; p < 2; ++p) forfeits[p] += played.forfeits[p].empty() ? 0 : 1;
    switch (matchOutcome(core)) {
      case MatchOutcome::Player1Won:
        ++wins[0];
        break;
      case MatchOutcome::Player2Won:
        ++wins[1];
        break;
      case MatchOutcome::Draw:
        ++draws;
        break;
      case MatchOutcome::Unfinished:
        ++unfinished;
        break;
    }
    // Summed in 64 bits, since a long series of long matches can pass the int32 range.
    turns += core.turn;
    for (int32_t p = 0; p < 2; ++p) {
      longestChain[p] = std::max(longestChain[p], chains.links[p]);
      longestChainSum[p] += chains.links[p];
    }
  }
};

// Plays options.games matches on consecutive seeds and prints one summary; a replay that cannot be
// saved does not stop the series, it only makes the exit status 1.
int runSeries(const MatchOptions& options) {
  const uint32_t firstSeed = chosenSeed(options);
  // The bar shows only on a terminal and not with --verbose, where log lines on the same standard
  // error would break its redrawing.
  const ProgressBar bar(::isatty(STDERR_FILENO) == 1 && !options.verbose);
  SeriesTally tally;
  int status = 0;
  bar.show(0, options.games);
  for (int32_t game = 0; game < options.games; ++game) {
    GameState match;
    const PlayedMatch played =
        playSeededMatch(match, matchOf(options, firstSeed + static_cast<uint32_t>(game)));
    tally.add(match.core, played);
    // Without a path each replay goes to ./replay/ under the next free number.
    if (options.saveReplays && !writeMatchReplay(match, std::nullopt)) status = kWriteFailure;
    bar.show(game + 1, options.games);
  }
  bar.clear();
  std::printf("player 1: %s\n", escapedForLog(options.player1).c_str());
  std::printf("player 2: %s\n", escapedForLog(options.player2).c_str());
  std::printf("games: %d\n", options.games);
  std::printf("first seed: %u\n", firstSeed);
  std::printf("player 1 wins: %d\n", tally.wins[0]);
  std::printf("player 2 wins: %d\n", tally.wins[1]);
  std::printf("draws: %d\n", tally.draws);
  std::printf("unfinished: %d\n", tally.unfinished);
  for (int32_t p = 0; p < 2; ++p) {
    if (tally.forfeits[p] > 0) std::printf("player %d forfeits: %d\n", p + 1, tally.forfeits[p]);
  }
  // games is at least 1 here, since Series mode needs --games and its reader takes only positive
  // numbers.
  std::printf("average turns: %.1f\n", static_cast<double>(tally.turns) / options.games);
  for (int32_t p = 0; p < 2; ++p) {
    std::printf("player %d longest chain: %d (average %.1f)\n", p + 1, tally.longestChain[p],
                static_cast<double>(tally.longestChainSum[p]) / options.games);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  ignoreBrokenPipes();
  const ParsedOptions parsed = parseMatchOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tamadrop-match: %s (see --help)\n", escapedForLog(parsed.error).c_str());
    return kUsageFailure;
  }
  const MatchOptions& options = parsed.options;
  // Without --verbose the log goes to /dev/null; when that cannot be opened, it goes to standard
  // error instead.
  std::FILE* quiet = options.verbose ? nullptr : std::fopen("/dev/null", "w");
  setLogStream(options.verbose || quiet == nullptr ? stderr : quiet);
  int status = 0;
  switch (options.mode) {
    case MatchMode::Help:
      std::fputs((kAbout + matchOptionHelp() + kOutput).c_str(), stdout);
      break;
    case MatchMode::Version:
      std::printf("tamadrop-match %s\n", kTamadropVersion);
      break;
    case MatchMode::Single:
      status = runSingle(options);
      break;
    case MatchMode::Series:
      status = runSeries(options);
      break;
    case MatchMode::Bench:
      runMatchBench();
      break;
    case MatchMode::Yardstick:
      runYardstick(options);
      break;
  }
  // The log stream is reset before the null file is closed, so nothing can write to the closed
  // stream.
  setLogStream(nullptr);
  if (quiet != nullptr) std::fclose(quiet);
  return status;
}
