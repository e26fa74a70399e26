#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/client_session.h"
#include "server/connections_per_address.h"
#include "server/idle_tracker.h"
#include "server/listen_socket.h"
#include "server/match_room.h"
#include "server/metrics_port.h"
#include "server/refusal_log.h"
#include "server/server_metrics.h"
#include "server/server_options.h"
#include "server/table_source.h"

// How MatchServer::run came to its end.
enum class ServerEnd {
  Stopped,        // the stop socket became readable
  DrainCutShort,  // the drain socket became readable again during the drain
  Drained,        // every match of the drain has ended
  DrainTimedOut,  // the drain time-out ran out first
  Failed,         // waiting for events failed
};

// The match server: one epoll loop over the listening socket, every
// client's non-blocking socket and the metrics port, with no thread per
// client. It pairs the games that ask for a random match in the order they
// ask and runs each match in its own MatchRoom. Every event is logged as one
// line.
class MatchServer {
 public:
  // Takes over the listening socket, and the metrics port's listening socket
  // unless it is -1.
  MatchServer(const ListenSocket& listener, const ServerOptions& options, int metricsSocket = -1);
  ~MatchServer();
  MatchServer(const MatchServer&) = delete;
  MatchServer& operator=(const MatchServer&) = delete;

  // Serves until `stopSocket` becomes readable or a drain has ended, then
  // closes every connection and returns how it ended. Both sockets are
  // eventfds or signalfds; `drainSocket` is read, `stopSocket` is not.
  //
  // A drain starts when `drainSocket` becomes readable: the listening socket
  // is closed, so that new connections are refused, every client outside a
  // match is closed once its output has gone out, and the matches play on.
  // It ends when the last client is gone, when the drain time-out runs out
  // or when `drainSocket` becomes readable again. Limits and idle drops hold
  // throughout, and /healthz answers 503 "draining".
  ServerEnd run(int stopSocket, int drainSocket);

 private:
  struct Match {
    Match(const std::array<std::string_view, 2>& seatedNames, const NextTable& table,
          const std::array<ClientId, 2>& seated)
        : room(seatedNames, table, kDefaultOjamaTable),
          players(seated),
          names{std::string(seatedNames[0]), std::string(seatedNames[1])} {}
    MatchRoom room;
    std::array<ClientId, 2> players;
    std::array<std::string, 2> names;  // whole, for the log
  };

  // Input and output on the sockets (match_server.cpp).
  void acceptClients();
  void consumeDrainRequest(int drainSocket);
  void refuse(int socket, const in_addr& address);
  void logRefusalCounts(Clock::time_point now);
  void readFrom(ClientSession& client);
  void send(ClientId client, const MessageBytes& bytes);
  void flushMarked();
  void watchOutput(ClientSession& client, bool wanted);
  void dropIdleClients(Clock::time_point now);
  // How long the loop may wait for events before a drop or a line is due.
  int millisecondsUntilDue(Clock::time_point now) const;
  // The client's match, if it plays one, ends as `how`.
  void closeClient(ClientId client, const std::string& logLine,
                   MatchEnding how = MatchEnding::Left);
  void dropClient(ClientId client, DropReason reason, const std::string& logLine);
  // Watches the listening socket again if accepting had stopped for want of
  // descriptors; called whenever a connection is closed, on either port.
  void resumeAccepting();
  void closeEverything();
  ServerMetrics metricsNow() const;

  // The drain (match_server_drain.cpp).
  void startDrain(Clock::time_point now);
  // How the drain has ended, if it has; logged.
  std::optional<ServerEnd> drainEnd(Clock::time_point now);
  void closeWhenSent(ClientSession& client);

  // What the messages mean (match_server_sessions.cpp). handleEvent returns
  // false when it closed the client.
  bool handleEvent(ClientSession& client, const ClientEvent& event);
  bool relayAction(ClientSession& client, const Action& action);
  bool requestMatch(ClientSession& client);
  void startMatch(ClientId first, ClientId second);
  void settleTurn(ClientSession& client);
  // Sends the room's bytes to the seats and, when the match is over, ends it.
  void deliver(MatchId id, const RoomOutput& output);
  void leaveMatch(const ClientSession& client, MatchEnding how);
  void finishMatch(MatchId id, const std::string& outcome, MatchEnding how);

  int listenSocket_;
  int epoll_;
  ServerOptions options_;
  TableSource tables_;
  std::unordered_map<ClientId, ClientSession> clients_;
  std::unordered_map<MatchId, Match> matches_;
  std::deque<ClientId> queue_;
  IdleTracker idle_;
  ConnectionsPerAddress perAddress_;
  RefusalLog refusals_{kRefusalLogInterval};
  std::vector<ClientId> toFlush_;
  ClientId nextClientId_ = 1;
  MatchId nextMatchId_ = 1;
  bool acceptPaused_ = false;
  bool draining_ = false;
  Clock::time_point drainDeadline_;
  ServerMetrics counts_;  // the counters; the gauges are taken when asked
  std::unique_ptr<MetricsPort> metricsPort_;
  std::array<uint8_t, 16384> readBuffer_{};
};
