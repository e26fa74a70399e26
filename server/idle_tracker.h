#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>

using ClientId = uint64_t;
using Clock = std::chrono::steady_clock;

// When each client was last heard from, kept in order of that time so the
// quietest client is always at the front: touching moves a client to the back.
class IdleTracker {
 public:
  void touch(ClientId client, Clock::time_point now);
  void forget(ClientId client);
  // The client heard from longest ago, and when.
  std::optional<std::pair<ClientId, Clock::time_point>> quietest() const;

 private:
  struct Entry {
    ClientId client;
    Clock::time_point heard;
  };
  std::list<Entry> order_;
  std::unordered_map<ClientId, std::list<Entry>::iterator> positions_;
};
