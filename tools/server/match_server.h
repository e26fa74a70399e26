#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/server/client_session.h"
#include "tools/server/connections_per_address.h"
#include "tools/server/idle_tracker.h"
#include "tools/server/listen_socket.h"
#include "tools/server/match_room.h"
#include "tools/server/refusal_log.h"
#include "tools/server/server_options.h"
#include "tools/server/table_source.h"

// The match server: one epoll loop over the listening socket and every
// client's non-blocking socket, with no thread per client. It pairs the
// games that ask for a random match in the order they ask and runs each
// match in its own MatchRoom. Every event is logged as one line.
class MatchServer {
 public:
  // Takes over the listening socket.
  MatchServer(const ListenSocket& listener, const ServerOptions& options);
  ~MatchServer();
  MatchServer(const MatchServer&) = delete;
  MatchServer& operator=(const MatchServer&) = delete;

  // Serves until `stopSocket` (an eventfd or a signalfd) becomes readable,
  // then closes every connection and returns. Does not read `stopSocket`.
  void run(int stopSocket);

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
  void refuse(int socket, const in_addr& address);
  void logRefusalCounts(Clock::time_point now);
  void readFrom(ClientSession& client);
  void send(ClientId client, const MessageBytes& bytes);
  void flushMarked();
  void watchOutput(ClientSession& client, bool wanted);
  void dropIdleClients(Clock::time_point now);
  // How long the loop may wait for events before a drop or a line is due.
  int millisecondsUntilDue(Clock::time_point now) const;
  void closeClient(ClientId client, const std::string& logLine);
  void closeEverything();

  // What the messages mean (match_server_sessions.cpp). handleEvent returns
  // false when it closed the client.
  bool handleEvent(ClientSession& client, const ClientEvent& event);
  bool relayAction(ClientSession& client, const Action& action);
  bool requestMatch(ClientSession& client);
  void startMatch(ClientId first, ClientId second);
  void settleTurn(ClientSession& client);
  // Sends the room's bytes to the seats and, when the match is over, ends it.
  void deliver(MatchId id, const RoomOutput& output);
  void leaveMatch(const ClientSession& client);
  void finishMatch(MatchId id, const std::string& outcome);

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
  std::array<uint8_t, 16384> readBuffer_{};
};
