#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "server/client_limits.h"
#include "server/connections_per_address.h"
#include "server/http_request.h"
#include "server/idle_tracker.h"
#include "server/output_buffer.h"
#include "server/refusal_log.h"
#include "server/server_metrics.h"

// The metrics port on the server's epoll loop: plain HTTP, one request per
// connection, answered and then closed. Its sockets never block, and every
// connection is bounded in the size of its request, in its time and in the
// number open at once, all told and from one address (client_limits.h), so
// that a slow or hostile HTTP client can neither hold up the matches nor
// keep the health checks of others from being answered.
//
// Answered requests are not logged, as a load balancer asks every few
// seconds. A connection refused or closed unanswered is, with at most one
// line a second per address, as for refused game connections.
class MetricsPort {
 public:
  // The whole response to a request head.
  using Responder = std::function<std::string(const HttpRequestHead&)>;

  // Takes over the listening socket and watches it on `epoll` under the tag
  // `tagBase`; its connections get the tags above it. `closedOne` is called
  // whenever it closes a connection, so that the server can take up the
  // connections it left waiting for want of descriptors.
  MetricsPort(int epoll, int listenSocket, uint64_t tagBase, Responder respond,
              std::function<void()> closedOne);
  ~MetricsPort();
  MetricsPort(const MetricsPort&) = delete;
  MetricsPort& operator=(const MetricsPort&) = delete;

  void handle(uint64_t tag, uint32_t events, Clock::time_point now);
  // Closes the connections whose time is up, and logs the counts that are due.
  void closeOverdue(Clock::time_point now);
  // When closeOverdue next has something to do.
  std::optional<Clock::time_point> nextDue() const;
  // Watches the listening socket again if accepting had stopped for want of
  // descriptors; the server calls it whenever it closes one.
  void resumeAccepting();
  const std::array<uint64_t, kMetricsCuts>& cuts() const { return cuts_; }

 private:
  struct Connection {
    Connection(int connection, uint32_t remoteAddress, Clock::time_point end)
        : socket(connection), address(remoteAddress), deadline(end) {}
    int socket;
    uint32_t address;  // the remote IPv4 address, in network byte order
    Clock::time_point deadline;
    std::string request;
    OutputBuffer response;
    bool answered = false;  // the request is in and the response going out
  };

  void acceptConnections(Clock::time_point now);
  void readRequest(uint64_t id, Connection& connection, Clock::time_point now);
  void sendResponse(uint64_t id, Connection& connection);
  void cut(uint64_t id, MetricsCut reason, const std::string& why, Clock::time_point now);
  void countCut(uint32_t address, MetricsCut reason, const std::string& line,
                Clock::time_point now);
  void close(uint64_t id);
  // Forgets a connection whose socket has been closed.
  void forget(uint64_t id);

  int epoll_;
  int listenSocket_;
  uint64_t tagBase_;
  Responder respond_;
  std::function<void()> closedOne_;
  // By id, which is also the order of accepting and so of the deadlines.
  std::map<uint64_t, Connection> connections_;
  ConnectionsPerAddress perAddress_{kMaxMetricsConnectionsPerAddress};
  uint64_t nextId_ = 1;
  RefusalLog cutLog_{kRefusalLogInterval};
  std::array<uint64_t, kMetricsCuts> cuts_{};
  bool acceptPaused_ = false;
};
