/*
 * Drives an outside program through the opponent protocol one stage at a time: Greeting until
 * protocolok, Readying until readyok, then Idle and Thinking in turn. ask builds a state line and
 * sends it when Idle, or else holds it for readyok; read feeds lines to handle, and handleAction
 * checks and stores the answer. deadline_ holds the startup limit during the handshake and budget
 * plus grace once a question is sent. Timeouts, a closed output, too many lines and bad actions
 * all go through lose, which ends the program and sets Done for good.
 */
#include "ai/outside/outside_opponent.h"

#include "ai/outside/position_text.h"
#include "ai/outside/protocol_message.h"
#include "base/log.h"
#include "base/outside_text.h"
#include "base/parse_whole.h"

namespace {

constexpr Action kPass{0, 0, 0};

// A placement's column and rotation, when both lie in range and the child
// lands inside the grid too.
std::optional<Action> placementOf(const ProtocolMessage& message) {
  const auto columnText = message.value("column");
  const auto rotationText = message.value("rotation");
  if (!columnText || !rotationText) return std::nullopt;
  const auto column = parseWhole<int32_t>(*columnText);
  const auto rotation = parseWhole<int32_t>(*rotationText);
  if (!column || !rotation || *column < 1 || *column > kColumns || *rotation < 0 || *rotation > 3) {
    return std::nullopt;
  }
  // Rotation 1 puts the child one column right and rotation 3 one column left; for example, column
  // 1 with rotation 3 gives child column 0 and is rejected.
  const int32_t childColumn = *column + (*rotation == 1 ? 1 : 0) - (*rotation == 3 ? 1 : 0);
  if (childColumn < 1 || childColumn > kColumns) return std::nullopt;
  return Action{1, *column, *rotation};
}

}  // namespace

std::string_view forfeitWord(Forfeit forfeit) {
  switch (forfeit) {
    case Forfeit::None:
      return "";
    case Forfeit::Start:
      return "start";
    case Forfeit::Time:
      return "time";
    case Forfeit::Illegal:
      return "illegal";
    case Forfeit::Crash:
      return "crash";
  }
  return "";
}

OutsideOpponent::OutsideOpponent(OutsideSettings settings, int32_t seat)
    : settings_(std::move(settings)), seat_(seat) {
  // Set before starting, so the whole handshake, a slow start included, is held to the startup
  // time.
  deadline_ = BotClock::now() + settings_.startup;
  std::string error;
  bot_ = BotProcess::start(settings_.command, settings_.limits, settings_.stderrLog, error);
  if (!bot_) {
    lose(Forfeit::Start, "cannot start: " + error);
    return;
  }
  bot_->send("protocol 1");
}

OutsideOpponent::~OutsideOpponent() = default;

Action OutsideOpponent::think(const AIView& view) {
  return thinkSeeing(view, MatchSituation{});
}

Action OutsideOpponent::thinkSeeing(const AIView& view, const MatchSituation& situation) {
  ask(view, situation);
  while (!answer_ && stage_ != Stage::Done) read(deadline_);
  return answer().value_or(kPass);
}

void OutsideOpponent::waitUntilReady() {
  while (stage_ == Stage::Greeting || stage_ == Stage::Readying) read(deadline_);
}

void OutsideOpponent::ask(const AIView& view, const MatchSituation& situation) {
  ++turn_;
  // Cleared so that a previous turn's answer is never returned for this one.
  answer_.reset();
  if (stage_ == Stage::Done) {
    answer_ = kPass;
    return;
  }
  question_ = stateLine({turn_, view, situation});
  // Before readyok the question waits in question_, and handle sends it when readyok arrives.
  if (stage_ == Stage::Idle) sendQuestion();
}

std::optional<Action> OutsideOpponent::answer() {
  // Looks at the pipes once without waiting, yet still forfeits if deadline_ has already passed.
  if (stage_ != Stage::Done && !answer_) read(BotClock::now());
  if (stage_ == Stage::Done && !answer_) answer_ = kPass;
  // Hands each answer out once: later calls give nothing until the next one arrives, except after
  // a forfeit, where every call gives a pass.
  return std::exchange(answer_, std::nullopt);
}

void OutsideOpponent::matchOver(std::string_view result, std::string_view reason) {
  // There is nothing to tell after a forfeit, which has already reset bot_, or after a failed
  // start.
  if (!bot_) return;
  bot_->send("gameover result=" + std::string(result) + " reason=" + std::string(reason));
  bot_->quit(kQuitPatience);
  bot_.reset();
  stage_ = Stage::Done;
}

// Handles the program's lines until it has none left, waiting for more until
// `waitUntil` while the current stage waits for one; a stage past its
// deadline is a forfeit.
void OutsideOpponent::read(BotClock::time_point waitUntil) {
  std::string line;
  while (bot_ && stage_ != Stage::Done && stage_ != Stage::Idle) {
    const BotProcess::Read read = bot_->readLine(line, std::min(waitUntil, deadline_));
    if (read == BotProcess::Read::Line) {
      handle(line);
      continue;
    }
    if (read == BotProcess::Read::TooLong) {
      lose(Forfeit::Illegal,
           "a line longer than " + std::to_string(kMaxProtocolLineBytes) + " bytes");
    } else if (read == BotProcess::Read::Closed) {
      // Closing the output before the first question counts as a failed start; closing it while
      // thinking counts as a crash.
      const bool started = stage_ == Stage::Thinking;
      lose(started ? Forfeit::Crash : Forfeit::Start, "it closed its output");
    } else if (BotClock::now() >= deadline_) {
      if (stage_ == Stage::Thinking) {
        lose(Forfeit::Time, "no action within " + std::to_string(settings_.budget.count()) +
                                " ms and " + std::to_string(settings_.grace.count()) + " ms grace");
      } else {
        lose(Forfeit::Start,
             "not ready within " + std::to_string(settings_.startup.count()) + " ms");
      }
    } else {
      // Only the caller's waitUntil has passed; the stage keeps waiting and is read again by a
      // later call.
      return;
    }
  }
}

void OutsideOpponent::handle(const std::string& line) {
  countLine();
  if (stage_ == Stage::Done) return;
  const ProtocolMessage message = parseProtocolMessage(line);
  if (message.word == "id") {
    name_ = std::string(message.value("name").value_or(""));
  } else if (message.word == "protocolok" && stage_ == Stage::Greeting) {
    // Options, the seat and isready are queued in this order, and Readying then waits for readyok.
    for (const auto& [option, value] : settings_.options) {
      bot_->send("setoption name=" + option + " value=" + value);
    }
    bot_->send("newmatch seat=" + std::to_string(seat_));
    bot_->send("isready");
    stage_ = Stage::Readying;
  } else if (message.word == "readyok" && stage_ == Stage::Readying) {
    stage_ = Stage::Idle;
    linesThisTurn_ = 0;
    if (question_) sendQuestion();
  } else if (message.word == "info" && stage_ == Stage::Thinking) {
    // The count goes up for every info line, logged or not, so handleAction can report how many
    // were left out.
    if (infoLinesThisTurn_++ < kLoggedInfoLinesPerTurn) {
      logLine("info " + settings_.label + ": " + escapedForLog(line.substr(4)));
    }
  } else if (message.word == "error") {
    logLine("error " + settings_.label + ": " + escapedForLog(line.substr(5)));
  } else if (message.word == "action" && stage_ == Stage::Thinking) {
    handleAction(message);
  } else if (message.word == "action") {
    lose(Forfeit::Illegal, "an action when none was asked for");
  }
}

void OutsideOpponent::handleAction(const ProtocolMessage& message) {
  const auto turn = message.value("turn");
  // A missing or unparsable turn also compares unequal; for example, turn=4 while turn 5 was asked
  // forfeits.
  if (!turn || parseWhole<int32_t>(*turn) != turn_) {
    lose(Forfeit::Illegal, "an action for turn " + escapedForLog(turn.value_or("(none)")) +
                               " in turn " + std::to_string(turn_));
    return;
  }
  std::optional<Action> action;
  if (message.arguments.size() == 1 && message.arguments[0] == "pass") {
    action = kPass;
  } else if (message.arguments.size() == 1 && message.arguments[0] == "place") {
    action = placementOf(message);
  }
  if (!action) {
    lose(Forfeit::Illegal, "a malformed or out-of-range action");
    return;
  }
  // With 7 info lines, for example, 3 were logged and this line notes the other 4.
  if (infoLinesThisTurn_ > kLoggedInfoLinesPerTurn) {
    logLine("info " + settings_.label + ": " +
            std::to_string(infoLinesThisTurn_ - kLoggedInfoLinesPerTurn) + " more info lines");
  }
  answer_ = action;
  stage_ = Stage::Idle;
  linesThisTurn_ = 0;
}

void OutsideOpponent::sendQuestion() {
  bot_->send(*question_);
  bot_->send("go turn=" + std::to_string(turn_) +
             " budget=" + std::to_string(settings_.budget.count()));
  question_.reset();
  infoLinesThisTurn_ = 0;
  // The deadline is timed from queuing: with the default 1000 ms budget and 50 ms grace, the
  // action must arrive within 1050 ms.
  deadline_ = BotClock::now() + settings_.budget + settings_.grace;
  stage_ = Stage::Thinking;
}

void OutsideOpponent::countLine() {
  if (++linesThisTurn_ > kMaxLinesPerTurn) {
    lose(Forfeit::Illegal, "more than " + std::to_string(kMaxLinesPerTurn) + " lines in a turn");
  }
}

void OutsideOpponent::lose(Forfeit reason, std::string detail) {
  // Only the first forfeit counts, and later faults keep its reason and detail.
  if (forfeit_ != Forfeit::None) return;
  forfeit_ = reason;
  forfeitDetail_ = std::move(detail);
  stage_ = Stage::Done;
  logLine("error:" + settings_.label + " forfeits (" + std::string(forfeitWord(reason)) +
          "): " + forfeitDetail_);
  if (bot_) {
    bot_->send("gameover result=loss reason=" + std::string(forfeitWord(reason)));
    // With zero patience the group is ended at once, after the queued lines are written as far as
    // the pipe takes them.
    bot_->quit(std::chrono::milliseconds(0));
    bot_.reset();
  }
}
