#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What an outside opponent's processes may take.
struct BotLimits {
  // 0: no limit, for programs that reserve more than they use, as those
  // built with AddressSanitizer do.
  uint64_t addressSpaceBytes = uint64_t{1} << 30;
  // Processes of the user at once; the system does not hold root to it.
  uint64_t processes = 256;
  std::size_t stderrLogBytes = std::size_t{1} << 20;
  // Under bubblewrap: no network, the system read-only, a private /tmp.
  bool sandbox = false;
};

using BotClock = std::chrono::steady_clock;

// A program run as an outside opponent: its standard input and output are
// pipes to this process, its standard error goes to a log file that keeps
// only the first BotLimits::stderrLogBytes, and it runs in a process group of
// its own, which is ended with it. Nothing the program does can block this
// process: every wait ends at a deadline.
class BotProcess {
 public:
  enum class Read { Line, Timeout, Closed, TooLong };

  // Starts `words` (the program, then its arguments; the program is looked
  // up on PATH unless it holds a '/'); nothing, with `error` saying why, when
  // it cannot be started.
  static std::unique_ptr<BotProcess> start(const std::vector<std::string>& words,
                                           const BotLimits& limits, const std::string& stderrLog,
                                           std::string& error);
  ~BotProcess();
  BotProcess(const BotProcess&) = delete;
  BotProcess& operator=(const BotProcess&) = delete;

  // Queues the line and its "\n"; what is queued is written, all at once,
  // when a line is next read, and then as the program takes it.
  void send(std::string_view line);
  // The next whole line without its "\n", waiting for it until `deadline`
  // while queued lines are written and standard error is drained. TooLong
  // when more than kMaxProtocolLineBytes arrive without a line end; Closed
  // once the program has closed its output.
  Read readLine(std::string& line, BotClock::time_point deadline);
  // Sends "quit", gives the program `patience` to close its output, then ends
  // its whole group.
  void quit(std::chrono::milliseconds patience);

 private:
  BotProcess() = default;
  void pump(BotClock::time_point deadline);
  void drainStderr();
  void writeQueued();
  bool takeLine(std::string& line);
  void endGroup();

  pid_t pid_ = -1;
  int toBot_ = -1;
  int fromBot_ = -1;
  int stderrFromBot_ = -1;
  int stderrLog_ = -1;
  std::size_t stderrLogRoom_ = 0;
  std::string outbox_;
  std::string inbox_;
  bool closed_ = false;
};
