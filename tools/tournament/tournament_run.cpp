/*
 * Plays a tournament run: it builds the schedule of games from the seeds and matchups, opens the
 * results file (continuing it with --resume), and keeps only the scheduled games the file does not
 * hold yet. It then keeps up to `jobs` game processes going, polls their pipes, and appends each
 * complete result line to the file. Standings sees every game, whether read back or just played;
 * it drops opponents after forfeit streaks and, in an sprt run, stops the loop once the test
 * decides. At the end the games are summarized in schedule order, optionally with an HTML report,
 * and the exit status keeps a failure during play ahead of a failure of the summary.
 */
#include "tools/tournament/tournament_run.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <span>
#include <thread>
#include <tuple>
#include <vector>

#include "base/outside_text.h"
#include "tools/tournament/forfeit_count.h"
#include "tools/tournament/forfeit_streaks.h"
#include "tools/tournament/game_process.h"
#include "tools/tournament/html_report.h"
#include "tools/tournament/pair_tally.h"
#include "tools/tournament/progress_line.h"
#include "tools/tournament/results_file.h"
#include "tools/tournament/schedule.h"
#include "tools/tournament/seed_list.h"
#include "tools/tournament/stats/summary.h"

namespace {

constexpr int kFileFailure = 1;
constexpr int kUsageFailure = 2;
// Handed to seedList as the pair count to use when neither --pairs nor the seed options fix one.
// An sprt run gets the larger count because it is only an upper limit that the test may stop
// before.
constexpr int32_t kDefaultPairs = 100;
constexpr int32_t kDefaultSprtPairs = 10000;

void sayError(const std::string& message) {
  // Escaped because messages can carry opponent names and paths taken from outside.
  std::fprintf(stderr, "tamadrop-tournament: %s\n", escapedForLog(message).c_str());
}

using GameKey = std::tuple<uint64_t, std::string, std::string>;

// One scheduled game: the pair index and the two seats. Both games of a pair share the index and
// differ in who is player 1.
GameKey keyOf(uint64_t pair, const std::string& player1, const std::string& player2) {
  return {pair, player1, player2};
}

int32_t coreCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown, which is taken as one core.
  return cores == 0 ? 1 : static_cast<int32_t>(cores);
}

// The state of a run between games: what is done, who is dropped, and for
// two opponents the pairs so far.
class Standings {
 public:
  Standings(const TournamentOptions& options, ProgressLine& progress, int64_t total)
      : options_(options),
        progress_(progress),
        streaks_(options.maxForfeitsInARow),
        tally_(options.opponents.front()),
        total_(total) {}

  // Notes a game that has ended, as read back or just played.
  void note(const GameRecord& game) {
    games_.push_back(game);
    // streaks_.note returns the name of an opponent that this game drops, or an empty string when
    // it drops none.
    if (const std::string dropped = streaks_.note(game); !dropped.empty()) {
      progress_.say("tamadrop-tournament: " + escapedForLog(dropped) + " forfeited " +
                    std::to_string(streaks_.limit()) +
                    " games in a row and is dropped from the run");
    }
    // Only a two-opponent run tallies pairs, and the test is recomputed only when add returns true
    // in an sprt run. Otherwise sprt_ keeps its last outcome.
    if (options_.opponents.size() == 2 && tally_.add(game) &&
        options_.format == TournamentFormat::Sprt) {
      sprt_ = sprt(tally_.pentanomial(), options_.sprt);
    }
  }

  // False until a test outcome exists, so a run that is not sprt never stops early.
  bool decided() const { return sprt_ && sprt_->decision != SprtDecision::keepGoing; }
  bool dropped(const ScheduledGame& game) const {
    return streaks_.dropped(game.match.player1) || streaks_.dropped(game.match.player2);
  }
  // Games no longer played, as an opponent of theirs is dropped.
  void skip() { --total_; }

  // The time left comes from this process's pace only: with 10 games played now in 50 s, a total
  // of 100 and 40 done (30 of them read back), 60 remain, giving 300 s. Games read back took no
  // time here, so they are left out of the pace.
  Progress progress(int64_t playedNow, std::chrono::steady_clock::duration elapsed) const {
    Progress shown;
    shown.done = static_cast<int64_t>(games_.size());
    shown.total = total_;
    if (playedNow > 0) {
      const auto remaining = total_ - shown.done;
      shown.left =
          std::chrono::duration_cast<std::chrono::seconds>(elapsed * remaining / playedNow);
    }
    if (tally_.pairs() > 0) shown.elo = estimateElo(tally_.pentanomial());
    if (options_.format == TournamentFormat::Sprt) {
      // Until a decisive pair has set sprt_, the test is computed on the current pentanomial for
      // display.
      shown.sprt = sprt_.value_or(sprt(tally_.pentanomial(), options_.sprt));
    }
    return shown;
  }

  const std::vector<GameRecord>& games() const { return games_; }

 private:
  const TournamentOptions& options_;
  ProgressLine& progress_;
  ForfeitStreaks streaks_;
  PairTally tally_;
  std::optional<SprtOutcome> sprt_;
  std::vector<GameRecord> games_;
  int64_t total_;
};

std::string describe(const ScheduledGame& game) {
  return "the game of seed " + std::to_string(game.match.seed) + ", " + game.match.player1 +
         " against " + game.match.player2;
}

// The scheduled games that the results file does not hold yet, in order; an
// error when it holds a game that this run does not play.
std::deque<ScheduledGame> gamesLeft(const std::vector<ScheduledGame>& schedule,
                                    const std::vector<GameRecord>& done, const std::string& path,
                                    std::string& error) {
  // A count for each game the file holds, so that a game held twice has to match two scheduled
  // games.
  std::map<GameKey, int32_t> held;
  for (const GameRecord& game : done) ++held[keyOf(game.pair, game.p1, game.p2)];
  std::deque<ScheduledGame> left;
  for (const ScheduledGame& game : schedule) {
    const auto found =
        held.find(keyOf(static_cast<uint64_t>(game.pair), game.match.player1, game.match.player2));
    // A count of zero means every copy in the file is already matched, so this scheduled game is
    // still to be played.
    if (found == held.end() || found->second == 0) {
      left.push_back(game);
    } else {
      --found->second;
    }
  }
  // Any leftover count is a game the schedule lacks, or more copies than it has; only the first in
  // key order is reported, and the games left are returned anyway.
  for (const auto& [key, count] : held) {
    if (count == 0) continue;
    error = path + " holds a game that this run does not play (pair " +
            std::to_string(std::get<0>(key)) + ", " + std::get<1>(key) + " against " +
            std::get<2>(key) + "); resume with the options of the run that wrote it";
    break;
  }
  return left;
}

// The games in the order of the schedule, whatever order they ended in, so
// that the summary sees the first opponent first.
std::vector<GameRecord> inScheduleOrder(std::vector<GameRecord> games,
                                        const std::vector<ScheduledGame>& schedule) {
  std::map<GameKey, std::size_t> position;
  for (std::size_t i = 0; i < schedule.size(); ++i) {
    const SeededMatch& match = schedule[i].match;
    // emplace keeps the first index when the same key is scheduled twice.
    position.emplace(keyOf(static_cast<uint64_t>(schedule[i].pair), match.player1, match.player2),
                     i);
  }
  // position.at needs every game to be in the schedule, which gamesLeft checks for the games read
  // back. stable_sort keeps the order the games ended in when two games share a position.
  std::stable_sort(games.begin(), games.end(), [&](const GameRecord& a, const GameRecord& b) {
    return position.at(keyOf(a.pair, a.p1, a.p2)) < position.at(keyOf(b.pair, b.p1, b.p2));
  });
  return games;
}

// Prints the summary of the games and writes the report when asked;
// kFileFailure when the report is asked for and cannot be written.
int printSummary(const TournamentOptions& options, const std::vector<GameRecord>& played,
                 const std::vector<ScheduledGame>& schedule) {
  // A failing summary or report gives exit status 1 only when a report was asked for; without
  // --report it returns 0.
  const int reportFailure = options.reportPath.empty() ? 0 : kFileFailure;
  SummaryOptions choices;
  // The bounds go to the summary only for an sprt run, so other runs get no test.
  if (options.format == TournamentFormat::Sprt) choices.sprt = options.sprt;
  const std::vector<GameRecord> games = inScheduleOrder(played, schedule);
  // A span of one file, holding the whole run.
  const Summary summary = summarize(std::span(&games, 1), choices);
  if (!summary.error.empty()) {
    sayError(summary.error);
    return reportFailure;
  }
  std::fputs((summaryText(summary) + forfeitText(games)).c_str(), stdout);
  if (options.reportPath.empty()) return 0;
  // The games as the results file holds them, so that the LLR after each
  // pair follows the order the pairs ended in.
  const std::string error = writeHtmlReport(options.reportPath, summary, std::span(&played, 1));
  if (error.empty()) return 0;
  sayError(error);
  return reportFailure;
}

}  // namespace

int runTournament(const TournamentOptions& options) {
  const bool sprtRun = options.format == TournamentFormat::Sprt;
  const SeedList seeds =
      seedList(options.seeds, options.pairs, sprtRun ? kDefaultSprtPairs : kDefaultPairs);
  if (!seeds.error.empty()) {
    sayError(seeds.error);
    return kUsageFailure;
  }
  const std::vector<ScheduledGame> schedule =
      scheduleOf(matchupsOf(options.format, options.opponents), seeds.seeds, options.maxTurns,
                 options.rules, options.shard);
  ResultsFile results = ResultsFile::open(options.resultsPath, options.resume);
  std::string error = results.error();
  std::deque<ScheduledGame> left;
  // Only looked for when the file opened, since its held games are then known.
  if (error.empty()) left = gamesLeft(schedule, results.done(), options.resultsPath, error);
  if (!error.empty()) {
    sayError(error);
    return kFileFailure;
  }
  const int32_t cores = coreCount();
  const int32_t jobs = options.jobs > 0 ? options.jobs : cores;
  // Only a warning: the run still uses the jobs asked for.
  if (jobs > cores) {
    sayError("-j " + std::to_string(jobs) + " is more than the " + std::to_string(cores) +
             " cores: the games share them, and the opponents think slower");
  }

  // The progress line updates in place only when standard error is a terminal.
  ProgressLine progress(::isatty(STDERR_FILENO) == 1);
  Standings standings(options, progress, static_cast<int64_t>(schedule.size()));
  // Games read back are noted first, so drops and the test carry over from the earlier part. If
  // the test already decided, the loop below never runs.
  for (const GameRecord& game : results.done()) standings.note(game);

  const auto start = std::chrono::steady_clock::now();
  int64_t playedNow = 0;
  int status = 0;
  std::vector<GameProcess> running;
  progress.show(standings.progress(0, {}));
  while (!standings.decided() && (!left.empty() || !running.empty())) {
    // Starts games until every slot is busy or nothing is left.
    while (static_cast<int32_t>(running.size()) < jobs && !left.empty()) {
      const ScheduledGame game = left.front();
      left.pop_front();
      // A skipped game lowers the total and frees no slot, so the next game is tried at once.
      if (standings.dropped(game)) {
        standings.skip();
        continue;
      }
      std::optional<GameProcess> started = GameProcess::start(game);
      if (!started) {
        progress.say("tamadrop-tournament: cannot start a process for " + describe(game));
        status = kFileFailure;
        // Clearing `left` stops new starts, but the processes already running are still waited
        // for.
        left.clear();
        break;
      }
      running.push_back(std::move(*started));
    }
    // Nothing runs when every remaining game was skipped, so there is nothing to poll.
    if (running.empty()) break;
    std::vector<pollfd> waiting;
    for (const GameProcess& process : running) waiting.push_back({process.pipe(), POLLIN, 0});
    // Waits with no timeout; when poll fails, the loop simply polls again.
    if (::poll(waiting.data(), waiting.size(), -1) < 0) continue;
    // Walks backward so that erasing entry i does not move the entries still to be visited;
    // waiting[i] belongs to running[i] because both were built in the same order.
    for (std::size_t i = running.size(); i-- > 0;) {
      if (waiting[i].revents == 0 || !running[i].readOutput()) continue;
      const GameProcess ended = std::move(running[i]);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      const std::optional<GameRecord> game = readResultLine(ended.output());
      // A line that parses but lacks its final newline still counts as unfinished. It is not
      // written, so --resume plays it again, while the run goes on.
      if (!game || ended.output().back() != '\n') {
        progress.say("tamadrop-tournament: " + escapedForLog(describe(ended.game())) +
                     " ended without a result; --resume plays it again");
        status = kFileFailure;
        continue;
      }
      if (!results.append(ended.output())) {
        progress.say("tamadrop-tournament: cannot write to " + escapedForLog(options.resultsPath));
        // Returns at once, without the summary and without waiting for the processes still
        // running.
        return kFileFailure;
      }
      ++playedNow;
      standings.note(*game);
      progress.show(standings.progress(playedNow, std::chrono::steady_clock::now() - start));
    }
  }
  progress.finish();
  // The summary covers every game noted, both read back and played now.
  const int summaryStatus = printSummary(options, standings.games(), schedule);
  // A failure during play wins over the summary's status.
  return status != 0 ? status : summaryStatus;
}
