/*
 * Tests an outside opponent program in two stages. First it starts the program and checks the
 * greeting, the readyok answers and the exit on quit. Only if the greeting succeeded does it offer
 * each built position to a fresh OutsideOpponent as a match of its own. An answer fails only when
 * the engine shows it loses within that turn while some placement or passing would not. Report
 * prints one line per check and counts the failures that checkOpponent returns.
 */
#include "tools/opponent/opponent_check.h"

#include <optional>
#include <string>
#include <vector>

#include "ai/outside/protocol_message.h"
#include "ai/random_ai.h"
#include "base/outside_text.h"
#include "engine/turn.h"

namespace {

using namespace std::chrono_literals;

// describe and actionLine treat any flag other than 1 as a pass.
constexpr Action kPass{0, 0, 0};

// A position from the side of player 1, who places next.
struct TrickyPosition {
  const char* what;
  AIView view;
  // Ojama owed to player 1, copied into both the engine's core and the opponent's situation.
  int32_t pendingOjama = 0;
};

// Fills the column from row 1 up to `height` with `code`.
void fillColumn(Field& field, int32_t column, int32_t height, int32_t code = kOjama) {
  // Rows count from 1 at the bottom up to `height` inclusive; cells above stay as they were.
  for (int32_t row = 1; row <= height; ++row) field[cellIndex(column, row)] = code;
}

std::vector<TrickyPosition> trickyPositions() {
  // losesAtOnce repeats these three pairs through the whole NextTable.
  const std::array<Pair, 3> mixed{{{1, 2}, {3, 4}, {2, 1}}};
  std::vector<TrickyPosition> positions;

  positions.push_back({"an empty grid", {{}, mixed, {}, mixed}});

  TrickyPosition deathCell{"the death cell (column 3 stands 11 high)", {{}, mixed, {}, mixed}};
  // Filling to one row below the death row leaves the death cell itself empty.
  fillColumn(deathCell.view.ownField, kDeathColumn, kDeathRow - 1);
  positions.push_back(deathCell);

  TrickyPosition nearlyFull{"nearly full columns", {{}, mixed, {}, mixed}};
  // Columns 1, 2, 5 and 6 reach the death row; columns 3 and 4 stop at 10 and 11.
  for (int32_t column : {1, 2, 5, 6}) fillColumn(nearlyFull.view.ownField, column, kDeathRow);
  fillColumn(nearlyFull.view.ownField, 3, 10);
  fillColumn(nearlyFull.view.ownField, 4, 11);
  positions.push_back(nearlyFull);

  // A row of ojama lands at the next drop and would fill the death cell;
  // only a chain started now keeps it back.
  TrickyPosition ojama{
      "ojama falling (a chain or the end)", {{}, {{{1, 1}, {3, 4}, {2, 1}}}, {}, mixed}, kColumns};
  // Three cells of code 1 in column 1, beneath the first pair {1, 1}.
  fillColumn(ojama.view.ownField, 1, 3, 1);
  fillColumn(ojama.view.ownField, kDeathColumn, kDeathRow - 1);
  positions.push_back(ojama);

  // Two rows of ojama land at any drop; passing drops nothing.
  TrickyPosition onlyPass{
      "a turn where only passing is safe", {{}, mixed, {}, mixed}, 2 * kColumns};
  // Column 3 stops two rows below the death row, and 2 * kColumns ojama are pending.
  fillColumn(onlyPass.view.ownField, kDeathColumn, kDeathRow - 2);
  positions.push_back(onlyPass);
  return positions;
}

// Whether player 1 loses in this turn when it answers `action`.
bool losesAtOnce(const TrickyPosition& position, const Action& action) {
  GameCore core;
  // Cycling the three pairs: for example, entry 4 gets ownPairs[1].
  for (int32_t i = 0; i < NextTable::kSize; ++i) core.nextTable[i] = position.view.ownPairs[i % 3];
  core.fields = {position.view.ownField, position.view.enemyField};
  core.pendingOjama[0] = position.pendingOjama;
  // Player 2 always passes, so only player 1's action decides the turn.
  core.actions = {action, kPass};
  resolveTurn(core);
  // Only one resolveTurn runs, so only a loss within this turn counts.
  return core.status[0] == PlayerStatus::Lost;
}

std::string describe(const Action& action) {
  if (action.flag != 1) return "pass";
  return "column " + std::to_string(action.column) + " rotation " + std::to_string(action.rotation);
}

// The first answer that does not lose at once: a placement, else passing.
std::optional<Action> safeAnswer(const TrickyPosition& position) {
  // Placements are tried in number order, so the suggestion is the lowest-numbered safe one.
  // Passing is tried only after every placement.
  for (int32_t number = 0; number < kInsidePlacements; ++number) {
    const Action placement = insidePlacement(number);
    if (!losesAtOnce(position, placement)) return placement;
  }
  if (!losesAtOnce(position, kPass)) return kPass;
  // nullopt when every answer loses; checkPosition then accepts any answer.
  return std::nullopt;
}

class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}
  void add(bool passed, const std::string& what, const std::string& detail) {
    out_ << (passed ? "ok    " : "FAIL  ") << what << ": " << detail << "\n";
    if (!passed) ++failed_;
    ++checks_;
  }
  // Prints the summary line and returns the number of failed checks.
  int finish() {
    out_ << failed_ << " of " << checks_ << " checks failed\n";
    return failed_;
  }

 private:
  std::ostream& out_;
  int failed_ = 0;
  int checks_ = 0;
};

// Waits for a line with this word, skipping others; the word's message or
// nothing when the program closes, floods or stays silent until `deadline`.
std::optional<ProtocolMessage> awaitWord(BotProcess& bot, std::string_view word,
                                         BotClock::time_point deadline) {
  std::string line;
  // The line limit stops a program that floods unrelated lines. The one deadline covers every line
  // read.
  for (int32_t lines = 0; lines < kMaxLinesPerTurn; ++lines) {
    if (bot.readLine(line, deadline) != BotProcess::Read::Line) return std::nullopt;
    ProtocolMessage message = parseProtocolMessage(line);
    if (message.word == word) return message;
  }
  return std::nullopt;
}

// True when the program got through the greeting, so that the rest is worth
// trying.
bool checkHandshake(const OutsideSettings& settings, Report& report) {
  std::string error;
  const std::unique_ptr<BotProcess> bot =
      BotProcess::start(settings.command, settings.limits, settings.stderrLog, error);
  if (!bot) {
    report.add(false, "starts", "cannot start: " + error);
    return false;
  }
  const BotClock::time_point started = BotClock::now();
  bot->send("protocol 1");
  std::string name;
  std::string line;
  bool greeted = false;
  BotProcess::Read read = BotProcess::Read::Line;
  // The loop stops at protocolok, so only id lines sent before it supply the name.
  for (int32_t lines = 0; lines < kMaxLinesPerTurn && !greeted; ++lines) {
    // The startup time counts from sending "protocol 1" across all lines, not per line.
    read = bot->readLine(line, started + settings.startup);
    if (read != BotProcess::Read::Line) break;
    const ProtocolMessage message = parseProtocolMessage(line);
    if (message.word == "id") name = message.value("name").value_or("");
    greeted = message.word == "protocolok";
  }
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(BotClock::now() - started);
  std::string what = "after " + std::to_string(took.count()) + " ms";
  if (!greeted) {
    // read keeps the last result. A loop that hit the line limit still reads as Line and is
    // reported as "none within".
    what = read == BotProcess::Read::Closed
               ? "it closed its output first"
               : "none within " + std::to_string(settings.startup.count()) + " ms";
  }
  report.add(greeted, "answers protocol 1 with protocolok", what);
  if (!greeted) return false;
  report.add(!name.empty(), "names itself in an id line",
             name.empty() ? "no id name=… before protocolok" : "\"" + escapedForLog(name) + "\"");

  // Each call allows a fresh startup span from the moment it is made.
  const auto ready = [&] {
    return awaitWord(*bot, "readyok", BotClock::now() + settings.startup).has_value();
  };
  bot->send("isready");
  report.add(ready(), "answers isready with readyok", "after the handshake");
  // These three checks never stop the handshake, so a missing readyok is reported and the next
  // check still runs.
  bot->send("tamadrop-check-unknown-word key=value");
  bot->send("isready");
  report.add(ready(), "ignores a word it does not know", "then answers isready");
  bot->send("newmatch seat=2");
  bot->send("isready");
  report.add(ready(), "answers isready after newmatch", "seat 2");

  bot->send("quit");
  // Lines are drained until the output closes or one second has passed, whichever comes first.
  const BotClock::time_point deadline = BotClock::now() + 1s;
  read = BotProcess::Read::Line;
  while (read == BotProcess::Read::Line) read = bot->readLine(line, deadline);
  report.add(read == BotProcess::Read::Closed, "exits after quit",
             read == BotProcess::Read::Closed ? "within a second" : "still running a second later");
  // Returns true once greeted, even if later handshake checks failed, so the positions still run.
  return true;
}

void checkPosition(const OutsideSettings& settings, const TrickyPosition& position,
                   Report& report) {
  // A new opponent for seat 1 per position makes each position its own match.
  OutsideOpponent opponent(settings, 1);
  MatchSituation situation;
  situation.pendingOjama[0] = position.pendingOjama;
  const Action answer = opponent.thinkSeeing(position.view, situation);
  // The match is closed as a draw before judging, whatever the answer was.
  opponent.matchOver("draw", "maxturns");
  if (opponent.forfeit() != Forfeit::None) {
    report.add(false, position.what,
               "forfeits (" + std::string(forfeitWord(opponent.forfeit())) +
                   "): " + opponent.forfeitDetail());
    return;
  }
  const std::optional<Action> safe = safeAnswer(position);
  // A losing answer fails only when some safe answer exists; when none does, any answer passes.
  if (losesAtOnce(position, answer) && safe) {
    report.add(false, position.what,
               describe(answer) + " loses at once; " + describe(*safe) + " would not");
    return;
  }
  report.add(true, position.what, describe(answer));
}

}  // namespace

int checkOpponent(const OutsideSettings& settings, std::ostream& out) {
  Report report(out);
  // The positions run only when the program answered protocolok.
  if (checkHandshake(settings, report)) {
    for (const TrickyPosition& position : trickyPositions()) {
      checkPosition(settings, position, report);
    }
  }
  return report.finish();
}
