// The drain: the server stops taking players, lets the matches it runs play
// to their ends and then stops, so that a restart loses no match.
#include <sys/epoll.h>
#include <unistd.h>

#include <vector>

#include "base/log.h"
#include "server/match_server.h"

namespace {

std::string countText(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void MatchServer::startDrain(Clock::time_point now) {
  draining_ = true;
  drainDeadline_ = now + options_.drainTimeout;
  // Closed rather than left unwatched: connections would still complete in
  // its backlog and wait there for nothing.
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listenSocket_, nullptr);
  ::close(listenSocket_);
  listenSocket_ = -1;
  std::vector<ClientSession*> waiting;
  for (auto& [id, client] : clients_) {
    if (client.state != SessionState::Playing) waiting.push_back(&client);
  }
  logLine("draining: no new connections; " + countText(matches_.size(), "match", "matches") +
          " left, " + countText(waiting.size(), "waiting client", "waiting clients") + " closed");
  for (ClientSession* client : waiting) closeWhenSent(*client);
}

std::optional<ServerEnd> MatchServer::drainEnd(Clock::time_point now) {
  if (clients_.empty()) {
    logLine("drained: every match has ended");
    return ServerEnd::Drained;
  }
  if (now < drainDeadline_) return std::nullopt;
  logLine("drain time-out: closing " +
          countText(matches_.size(), "unfinished match", "unfinished matches"));
  return ServerEnd::DrainTimedOut;
}

// What the client has been sent, a GameEnd above all, goes out before the
// connection is closed.
void MatchServer::closeWhenSent(ClientSession& client) {
  if (client.state == SessionState::Queued) std::erase(queue_, client.id);
  client.state = SessionState::Lobby;
  client.closeWhenSent = true;
  if (!client.markedForFlush) {
    client.markedForFlush = true;
    toFlush_.push_back(client.id);
  }
}
