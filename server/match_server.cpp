/*
 * Runs the server's single epoll loop: each wake-up hands every event, by its tag, to the stop or
 * drain socket, the listener, the metrics port or a client, and then drops idle clients, logs
 * refusal counts, closes overdue metrics connections and flushes the marked clients. Nothing is
 * written to a client directly: send appends to its output buffer and marks it in toFlush_, and
 * flushMarked writes all marked buffers once per pass. During the loop closeClient removes a
 * client, taking it out of the queue or its match and releasing its per-address count, idle entry
 * and descriptor, and then lets accepting resume.
 */
#include "server/match_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/log.h"
#include "server/accept_next.h"
#include "server/client_limits.h"
#include "server/epoll_watch.h"
#include "server/metrics_answer.h"
#include "server/orderly_close.h"

namespace {

// epoll tags of the sockets that are not game clients. Client ids count
// from 1 and stay far below the metrics port's tags.
constexpr uint64_t kListenerTag = UINT64_MAX;
constexpr uint64_t kStopTag = UINT64_MAX - 1;
constexpr uint64_t kDrainTag = UINT64_MAX - 2;
// Every tag from 2^62 upward belongs to the metrics port except the three at the top, which run
// checks before this range.
constexpr uint64_t kMetricsTagBase = uint64_t{1} << 62;

std::string secondsText(std::chrono::milliseconds duration) {
  char text[32];
  // The time-out in seconds, as short as %g writes it: 30000 ms gives "30", 1500 ms gives "1.5".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(duration.count()) / 1000.0);
  return text;
}

std::string clientText(ClientId client) {
  return "client " + std::to_string(client);
}

}  // namespace

MatchServer::MatchServer(const ListenSocket& listener, const ServerOptions& options,
                         int metricsSocket)
    : listenSocket_(listener.socket),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      options_(options),
      tables_(options.seed),
      perAddress_(options.maxPerAddress) {
  // The listener is watched from the start; run adds the stop and drain sockets.
  watch(epoll_, listenSocket_, EPOLLIN, kListenerTag, EPOLL_CTL_ADD);
  if (metricsSocket >= 0) {
    metricsPort_ = std::make_unique<MetricsPort>(
        epoll_, metricsSocket, kMetricsTagBase,
        [this](const HttpRequestHead& request) {
          // The gauges are taken at the moment a metrics request is answered, not kept up to date.
          return answerMetricsRequest(request, metricsNow());
        },
        [this] { resumeAccepting(); });
  }
}

MatchServer::~MatchServer() {
  // After run has called closeEverything the table is empty; this covers a server destroyed with
  // clients still open.
  for (auto& [id, client] : clients_) ::close(client.socket);
  if (listenSocket_ >= 0) ::close(listenSocket_);
  // The metrics port is destroyed before the epoll descriptor it was registered with is closed.
  metricsPort_.reset();
  ::close(epoll_);
}

ServerEnd MatchServer::run(int stopSocket, int drainSocket) {
  watch(epoll_, stopSocket, EPOLLIN, kStopTag, EPOLL_CTL_ADD);
  watch(epoll_, drainSocket, EPOLLIN, kDrainTag, EPOLL_CTL_ADD);
  // At most 256 events per wait; the rest stay ready and come back on the next wait.
  std::array<epoll_event, 256> events;
  std::optional<ServerEnd> end;
  while (!end) {
    // The time-out ends the wait when the next idle drop, refusal line, metrics deadline or drain
    // deadline is due, or never if none is.
    const int count = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                                   millisecondsUntilDue(Clock::now()));
    // On EINTR count is negative, so the event loop is skipped but the housekeeping below still
    // runs.
    if (count < 0 && errno != EINTR) {
      logLine(std::string("error: epoll_wait: ") + std::strerror(errno));
      end = ServerEnd::Failed;
      break;
    }
    for (int e = 0; e < count; ++e) {
      const uint64_t tag = events[e].data.u64;
      // The rest of the batch is still handled and the housekeeping still runs; the loop ends
      // after this pass.
      if (tag == kStopTag) {
        end = ServerEnd::Stopped;
      } else if (tag == kDrainTag) {
        // The request is read so that level-triggered epoll stops reporting the descriptor; a
        // second SIGTERM then makes it readable again.
        consumeDrainRequest(drainSocket);
        if (draining_) {
          end = ServerEnd::DrainCutShort;
        } else {
          startDrain(Clock::now());
        }
      } else if (tag == kListenerTag) {
        acceptClients();
      } else if (tag >= kMetricsTagBase) {
        // The metrics port gets the tag so it can tell its listener from its connections.
        if (metricsPort_) metricsPort_->handle(tag, events[e].events, Clock::now());
      } else if (const auto found = clients_.find(tag); found != clients_.end()) {
        // A client closed earlier in this batch is gone from the table, so its
        // stale events fall through here.
        if ((events[e].events & EPOLLOUT) != 0 && !found->second.markedForFlush) {
          found->second.markedForFlush = true;
          toFlush_.push_back(tag);
        }
        // Hang-ups and errors go through readFrom too, where recv reports them as 0 or an error
        // and the client is closed.
        if ((events[e].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) readFrom(found->second);
      }
    }
    const Clock::time_point now = Clock::now();
    dropIdleClients(now);
    logRefusalCounts(now);
    if (metricsPort_) metricsPort_->closeOverdue(now);
    flushMarked();
    // drainEnd is checked once per pass, after the flush, so a GameEnd has been written before the
    // drain can end.
    if (draining_ && !end) end = drainEnd(now);
  }
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, stopSocket, nullptr);
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, drainSocket, nullptr);
  // Clients still open here, such as those in matches cut short, get no GameEnd.
  closeEverything();
  return *end;
}

void MatchServer::consumeDrainRequest(int drainSocket) {
  // Room for one signalfd record; an eventfd gives its 8-byte count.
  std::array<uint8_t, 128> request;
  // A failed read is only logged; the drain starts anyway.
  if (::read(drainSocket, request.data(), request.size()) < 0) {
    logLine(std::string("error: reading the drain request: ") + std::strerror(errno));
  }
}

void MatchServer::acceptClients() {
  while (true) {
    sockaddr_in peer{};
    int socket = -1;
    const AcceptOutcome outcome = acceptNext(listenSocket_, socket, peer);
    if (outcome == AcceptOutcome::NoneWaiting) return;
    if (outcome == AcceptOutcome::OutOfRoom) {
      // Waiting connections stay in the backlog until a client leaves.
      logLine(std::string("cannot accept more connections for now: ") + std::strerror(errno));
      // With no events asked for, level-triggered epoll stops reporting the listener, which would
      // otherwise wake the loop again and again while no descriptor is free.
      watch(epoll_, listenSocket_, 0, kListenerTag, EPOLL_CTL_MOD);
      acceptPaused_ = true;
      return;
    }
    // Each admitted address keeps its count until closeClient releases it.
    if (!perAddress_.admit(peer.sin_addr.s_addr)) {
      refuse(socket, peer.sin_addr);
      continue;
    }
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    // Ids count up from 1 and are never handed out twice.
    const ClientId id = nextClientId_++;
    clients_.try_emplace(id, id, socket, peer.sin_addr.s_addr);
    watch(epoll_, socket, EPOLLIN, id, EPOLL_CTL_ADD);
    // The idle clock of a client starts when it connects, so one that never sends is dropped too.
    idle_.touch(id, Clock::now());
    logLine(clientText(id) + " connected from " + describeAddress(peer));
  }
}

void MatchServer::refuse(int socket, const in_addr& address) {
  ::close(socket);
  ++counts_.connectionsRefused;
  // refusals_ says when a line is due; refusals in between are only counted and later reported by
  // logRefusalCounts.
  if (refusals_.refuse(address.s_addr, Clock::now())) {
    logLine("refused a connection from " + describeHost(address) +
            ": it has the most open connections allowed per address (" +
            std::to_string(perAddress_.limit()) + ")");
  }
}

void MatchServer::logRefusalCounts(Clock::time_point now) {
  for (const auto& [address, count] : refusals_.takeDue(now)) {
    logLine("refused " + std::to_string(count) + " more " +
            (count == 1 ? "connection" : "connections") + " from " + describeHost({address}) +
            " since the last line about it");
  }
}

void MatchServer::readFrom(ClientSession& client) {
  const ssize_t count = ::recv(client.socket, readBuffer_.data(), readBuffer_.size(), 0);
  // Nothing to read yet, or an interrupted read, is not a disconnect.
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  // A count of 0 is an orderly close from the peer, so no errno text is added.
  if (count <= 0) {
    const std::string how = count == 0 ? "" : std::string(" (") + std::strerror(errno) + ")";
    closeClient(client.id, clientText(client.id) + " disconnected" + how);
    return;
  }
  // Only received bytes reset the idle clock; writes to the client do not.
  idle_.touch(client.id, Clock::now());
  counts_.bytesReceived += static_cast<uint64_t>(count);
  const DecodedChunk chunk =
      client.reader.feed(std::span(readBuffer_.data(), static_cast<std::size_t>(count)));
  for (const ClientEvent& event : chunk.events) {
    // A false return means the client was closed and erased, so `client` no longer refers to
    // anything and nothing more may touch it.
    if (!handleEvent(client, event)) return;
  }
  // The turn is settled once per read, after every event in the chunk, so a Ready and an Action
  // that arrive together are both counted first.
  settleTurn(client);
  // Events decoded before the malformed part have already taken effect when the client is dropped.
  if (!chunk.error.empty()) {
    dropClient(client.id, DropReason::Malformed,
               clientText(client.id) + " dropped: malformed message: " + chunk.error);
  }
}

void MatchServer::send(ClientId client, const MessageBytes& bytes) {
  const auto found = clients_.find(client);
  // Empty bytes and clients already gone are ignored, so callers may send a room's output without
  // checking either.
  if (bytes.empty() || found == clients_.end()) return;
  found->second.output.append(bytes);
  if (!found->second.markedForFlush) {
    found->second.markedForFlush = true;
    toFlush_.push_back(client);
  }
}

void MatchServer::flushMarked() {
  // Closing a client can give its opponent a GameEnd, which adds to the list.
  for (std::size_t i = 0; i < toFlush_.size(); ++i) {
    // A client closed earlier in this pass, or after it was marked, is skipped.
    const auto found = clients_.find(toFlush_[i]);
    if (found == clients_.end()) continue;
    ClientSession& client = found->second;
    // The mark is cleared before the write, so a client closed below, or sent to again, can be
    // marked afresh.
    client.markedForFlush = false;
    const std::size_t pendingBefore = client.output.pending();
    const FlushResult result = client.output.flushTo(client.socket);
    // Only the bytes flushTo actually wrote count as sent.
    counts_.bytesSent += pendingBefore - client.output.pending();
    if (result == FlushResult::Failed) {
      closeClient(client.id,
                  clientText(client.id) + " disconnected (" + std::strerror(errno) + ")");
    } else if (client.output.pending() > kMaxPendingOutput) {
      dropClient(client.id, DropReason::UnreadOutput,
                 clientText(client.id) + " dropped: reads nothing of what it is sent");
    } else if (result == FlushResult::Done && client.closeWhenSent) {
      closeClient(client.id, clientText(client.id) + " closed: the server is draining");
    } else {
      // EPOLLOUT is watched only while output is blocked, so a writable socket does not wake the
      // loop for nothing.
      watchOutput(client, result == FlushResult::WouldBlock);
    }
  }
  toFlush_.clear();
}

void MatchServer::watchOutput(ClientSession& client, bool wanted) {
  // The socket is modified only when the wish changes, which saves an epoll_ctl call per flush.
  if (client.waitingToSend == wanted) return;
  client.waitingToSend = wanted;
  watch(epoll_, client.socket, wanted ? EPOLLIN | EPOLLOUT : EPOLLIN, client.id, EPOLL_CTL_MOD);
}

void MatchServer::dropIdleClients(Clock::time_point now) {
  // Clients are dropped oldest first until the quietest is within the time-out; dropClient forgets
  // each one, so the next call returns the next quietest.
  while (const auto quietest = idle_.quietest()) {
    if (now - quietest->second < options_.idleTimeout) return;
    dropClient(quietest->first, DropReason::Idle,
               clientText(quietest->first) + " dropped: sent nothing for " +
                   secondsText(options_.idleTimeout) + " s");
  }
}

int MatchServer::millisecondsUntilDue(Clock::time_point now) const {
  std::optional<Clock::time_point> due = refusals_.nextDue();
  const auto consider = [&due](std::optional<Clock::time_point> time) {
    // The earliest of all deadlines wins.
    if (time) due = due ? std::min(*due, *time) : *time;
  };
  if (const auto quietest = idle_.quietest()) consider(quietest->second + options_.idleTimeout);
  if (metricsPort_) consider(metricsPort_->nextDue());
  if (draining_) consider(drainDeadline_);
  // With nothing due, -1 makes epoll_wait wait for events alone.
  if (!due) return -1;
  const auto left = *due - now;
  // Rounded up, so the loop does not wake just before the drop is due.
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  // A deadline already past gives 0, and the wait is capped at an hour; for example 2.3 ms left
  // rounds up to 3.
  return static_cast<int>(std::clamp<int64_t>(milliseconds, 0, 60 * 60 * 1000));
}

void MatchServer::closeClient(ClientId id, const std::string& logText, MatchEnding how) {
  const auto found = clients_.find(id);
  if (found == clients_.end()) return;
  logLine(logText);
  ClientSession& client = found->second;
  // A queued client is taken out of the queue so it is never paired after it has gone.
  if (client.state == SessionState::Queued) std::erase(queue_, id);
  // Leaving a match sends the opponent its GameEnd and ends the match before the socket goes.
  if (client.state == SessionState::Playing) leaveMatch(client, how);
  ::epoll_ctl(epoll_, EPOLL_CTL_DEL, client.socket, nullptr);
  if (client.closeWhenSent) {
    // A client closed by the drain goes through closeAfterUnreadInput rather than a plain close.
    closeAfterUnreadInput(client.socket);
  } else {
    ::close(client.socket);
  }
  idle_.forget(id);
  // The address may open another connection from now on.
  perAddress_.release(client.address);
  clients_.erase(found);
  // A freed descriptor may let both the game listener and the metrics port accept again.
  resumeAccepting();
  if (metricsPort_) metricsPort_->resumeAccepting();
}

void MatchServer::resumeAccepting() {
  if (!acceptPaused_ || listenSocket_ < 0) return;
  acceptPaused_ = false;
  watch(epoll_, listenSocket_, EPOLLIN, kListenerTag, EPOLL_CTL_MOD);
}

void MatchServer::dropClient(ClientId id, DropReason reason, const std::string& logText) {
  // The drop is counted by reason; the match, if any, ends as Dropped.
  ++counts_.clientsDropped[slot(reason)];
  closeClient(id, logText, MatchEnding::Dropped);
}

void MatchServer::closeEverything() {
  logLine("closing " + std::to_string(clients_.size()) + " connections and " +
          std::to_string(matches_.size()) + " unfinished matches");
  // Matches are discarded without a GameEnd to anyone.
  for (auto& [id, client] : clients_) ::close(client.socket);
  for (const auto& [id, client] : clients_) idle_.forget(id);
  clients_.clear();
  matches_.clear();
  queue_.clear();
}

ServerMetrics MatchServer::metricsNow() const {
  // The counters are copied, then the gauges are filled from the tables as they are now.
  ServerMetrics metrics = counts_;
  metrics.connectionsOpen = static_cast<int64_t>(clients_.size());
  metrics.clientsWaiting = static_cast<int64_t>(queue_.size());
  metrics.matchesLive = static_cast<int64_t>(matches_.size());
  metrics.draining = draining_;
  if (metricsPort_) metrics.metricsCuts = metricsPort_->cuts();
  return metrics;
}
