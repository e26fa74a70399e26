#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// How a match came to its end; each ended match counts under exactly one.
enum class MatchEnding {
  Decided,  // a player lost by the rules and the other won
  Draw,     // both lost on the same turn
  Left,     // a player closed its connection
  Dropped,  // the server dropped a player for crossing a limit
};
constexpr std::size_t kMatchEndings = 4;

// Why the server dropped a game client.
enum class DropReason {
  Idle,                // sent nothing for the idle time-out
  Malformed,           // sent bytes that are no message
  Actions,             // sent more Actions in one turn than allowed
  Nicknames,           // sent more Nicknames for one match than allowed
  UnreadOutput,        // left more of what it was sent unread than allowed
  RequestDuringMatch,  // asked for a random match while playing one
};
constexpr std::size_t kDropReasons = 6;

// Why the metrics port closed a connection without answering it.
enum class MetricsCut {
  TooMany,   // the most metrics connections allowed were open
  TooLarge,  // its request head passed the size allowed
  TooSlow,   // it was not done within the time allowed
};
constexpr std::size_t kMetricsCuts = 3;

// What the metrics port reports about the server: the state it is in now and
// the counts since it started.
struct ServerMetrics {
  // Now.
  int64_t connectionsOpen = 0;  // game clients
  int64_t clientsWaiting = 0;   // in the queue for an opponent
  int64_t matchesLive = 0;
  bool draining = false;
  // Since the start.
  std::array<uint64_t, kMatchEndings> matchesEnded{};
  uint64_t turnsResolved = 0;
  std::array<uint64_t, kDropReasons> clientsDropped{};
  uint64_t connectionsRefused = 0;  // for the limit per address
  uint64_t bytesReceived = 0;       // from game clients
  uint64_t bytesSent = 0;
  std::array<uint64_t, kMetricsCuts> metricsCuts{};
};

// The place of a reason's count in its array.
template <typename Reason>
constexpr std::size_t slot(Reason reason) {
  return static_cast<std::size_t>(reason);
}
