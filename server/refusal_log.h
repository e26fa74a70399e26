#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/idle_tracker.h"

// Keeps a host that reconnects in a tight loop from flooding the log with
// its refusals: an address gets a line for its first refused connection,
// and after that at most one line per interval, with the count refused
// since its last line. An address refused nothing for a whole interval is
// forgotten, and its next refusal gets a line at once again.
class RefusalLog {
 public:
  explicit RefusalLog(Clock::duration interval) : interval_(interval) {}

  // A connection from the address was refused: true when it gets a line of
  // its own now; otherwise it is counted for a later line.
  bool refuse(uint32_t address, Clock::time_point now);
  // The addresses whose interval has ended with refusals counted, and their
  // counts, each due a line now.
  std::vector<std::pair<uint32_t, int64_t>> takeDue(Clock::time_point now);
  // When takeDue next has something to do.
  std::optional<Clock::time_point> nextDue() const;

 private:
  struct Interval {
    Clock::time_point end;
    uint32_t address;
  };

  Clock::duration interval_;
  std::unordered_map<uint32_t, int64_t> uncounted_;  // refused since the address's last line
  std::deque<Interval> intervals_;                   // one per address, by end
};
