/*
 * refuse starts an interval for an address's first refusal and counts the rest. takeDue ends
 * intervals in order of their ends: an address with refusals counted is reported and given a new
 * interval, and one without is forgotten.
 */
#include "server/refusal_log.h"

bool RefusalLog::refuse(uint32_t address, Clock::time_point now) {
  // try_emplace inserts a zero count only for an address not yet tracked, and that insert is what
  // earns the line at once.
  const auto [found, isNew] = uncounted_.try_emplace(address, 0);
  if (!isNew) {
    ++found->second;
    return false;
  }
  // Every interval is as long, so appending keeps them in order of their ends.
  intervals_.push_back({now + interval_, address});
  return true;
}

std::vector<std::pair<uint32_t, int64_t>> RefusalLog::takeDue(Clock::time_point now) {
  std::vector<std::pair<uint32_t, int64_t>> due;
  while (!intervals_.empty() && intervals_.front().end <= now) {
    const uint32_t address = intervals_.front().address;
    intervals_.pop_front();
    const auto found = uncounted_.find(address);
    // A whole interval with no refusals: the address is dropped, so its next refusal logs at once
    // again.
    if (found->second == 0) {
      uncounted_.erase(found);
      continue;
    }
    due.emplace_back(address, found->second);
    found->second = 0;
    // Every new end is now plus the same interval, so the deque stays ordered by end.
    intervals_.push_back({now + interval_, address});
  }
  return due;
}

std::optional<Clock::time_point> RefusalLog::nextDue() const {
  if (intervals_.empty()) return std::nullopt;
  return intervals_.front().end;
}
