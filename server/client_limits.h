#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// How much one client may make the server do. Every limit is set well above
// what an honest game needs, and the client that crosses one is the one
// dropped, never its opponent.

// Actions a seat may send between two resolved turns. A game sends one, or
// two when Down and P go down on one frame, and may confirm once more after
// the first TurnStart; all of them are relayed to the opponent.
constexpr int32_t kMaxActionsPerTurn = 8;

// Nicknames a client may send for one match, counted from the request that
// put it in the queue to the next. A game sends one before each request, and
// each is logged.
constexpr int32_t kMaxNicknamesPerMatch = 4;

// Unsent bytes a client may leave waiting. With the other limits in place
// only a game that reads nothing of what it is sent comes near it.
constexpr std::size_t kMaxPendingOutput = 256 * 1024;

// Open connections from one remote address, unless the command line says
// otherwise; 0 stands for no limit.
constexpr int32_t kDefaultMaxPerAddress = 8;

// A refused address gets at most one log line in this time; the next one
// says how many more connections were refused since.
constexpr std::chrono::seconds kRefusalLogInterval{1};

// The metrics port answers a scraper or a load balancer, one short request
// per connection, on the loop that runs the matches; these keep a slow or
// hostile HTTP client from costing the matches more than a few descriptors.

// Metrics connections open at once; one more is closed as soon as it is
// accepted.
constexpr std::size_t kMaxMetricsConnections = 16;

// Metrics connections open at once from one remote address, well below
// kMaxMetricsConnections, so that one host holding its connections open
// cannot keep a load balancer's health checks from being answered. A
// balancer or a scraper asks one request at a time.
constexpr int32_t kMaxMetricsConnectionsPerAddress = 4;

// Bytes of a request head (request line and header fields); a connection
// whose head is not over by then is closed unanswered.
constexpr std::size_t kMaxMetricsRequestBytes = 4096;

// Time from accepting a metrics connection to having sent the whole answer;
// a connection still open then is closed.
constexpr std::chrono::seconds kMetricsConnectionTimeout{5};
