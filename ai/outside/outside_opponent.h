#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/outside/bot_process.h"
#include "ai/zeru_ai.h"

// Why an outside opponent lost its match by its own fault.
enum class Forfeit { None, Start, Time, Illegal, Crash };
// "start", "time", "illegal" or "crash"; empty for None.
std::string_view forfeitWord(Forfeit forfeit);

struct OutsideSettings {
  std::vector<std::string> command;  // the program, then its arguments
  std::chrono::milliseconds budget{1000};
  std::chrono::milliseconds grace{50};
  std::chrono::milliseconds startup{10000};
  BotLimits limits;
  std::string stderrLog;  // empty: the program's standard error is dropped
  std::string label;      // names the program in log lines, e.g. "player 2"
  std::vector<std::pair<std::string, std::string>> options;  // sent with setoption
};

// The most lines a program may send between two of its actions, or during
// its handshake.
constexpr int32_t kMaxLinesPerTurn = 256;
// The info lines of one turn that are logged; the rest are counted.
constexpr int32_t kLoggedInfoLinesPerTurn = 3;
// How long a program has to exit after "quit" before its group is ended.
constexpr std::chrono::milliseconds kQuitPatience{200};

// A program that plays through the opponent protocol, one match long: it is
// started and greeted on construction, asked once a turn from the first, and
// told the result and ended by finish() or the destructor. It is never
// trusted: whatever it does, each wait ends at its deadline, and a fault
// forfeits the match (forfeitReason()) and makes every later answer a pass.
class OutsideOpponent final : public ZeruAI {
 public:
  OutsideOpponent(OutsideSettings settings, int32_t seat);
  ~OutsideOpponent() override;

  // Ask and wait for the answer.
  Action think(const AIView& view) override;
  Action thinkSeeing(const AIView& view, const MatchSituation& situation) override;
  std::string_view forfeitReason() const override { return forfeitWord(forfeit_); }
  // Tells the program "gameover result=… reason=…" and "quit", then ends it.
  void matchOver(std::string_view result, std::string_view reason) override;

  // Waits until the program has answered the greeting and is ready for its
  // match, or has forfeited.
  void waitUntilReady();

  // For a frame loop that must not wait: the next turn's question, sent as
  // soon as the program is ready, and its answer once there.
  void ask(const AIView& view, const MatchSituation& situation);
  std::optional<Action> answer();

  Forfeit forfeit() const { return forfeit_; }
  // What went wrong, for a log line or a notice; empty without a forfeit.
  const std::string& forfeitDetail() const { return forfeitDetail_; }
  // The name from the program's id line; empty until it has sent one.
  const std::string& name() const { return name_; }

 private:
  enum class Stage { Greeting, Readying, Idle, Thinking, Done };

  void read(BotClock::time_point waitUntil);
  void handle(const std::string& line);
  void handleAction(const struct ProtocolMessage& message);
  void sendQuestion();
  void lose(Forfeit reason, std::string detail);
  void countLine();

  OutsideSettings settings_;
  int32_t seat_;
  std::unique_ptr<BotProcess> bot_;
  Stage stage_ = Stage::Greeting;
  BotClock::time_point deadline_;
  Forfeit forfeit_ = Forfeit::None;
  std::string forfeitDetail_;
  std::string name_;
  int32_t turn_ = 0;
  std::optional<std::string> question_;
  std::optional<Action> answer_;
  int32_t linesThisTurn_ = 0;
  int32_t infoLinesThisTurn_ = 0;
};
