/*
 * Serves metrics connections on the server's shared epoll loop. Events on the listening socket
 * lead to acceptConnections. A connection's events lead to readRequest until its head is parsed,
 * then to sendResponse until the response has gone out. A connection leaves either through close,
 * after its answer or its peer's end, or unanswered through cut, which also counts and may log the
 * reason; both go through forget. The server is expected to call closeOverdue at or after the time
 * nextDue gives, so that deadlines and delayed log lines are kept.
 */
#include "server/metrics_port.h"

#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>

#include "base/log.h"
#include "server/accept_next.h"
#include "server/client_limits.h"
#include "server/epoll_watch.h"
#include "server/listen_socket.h"
#include "server/orderly_close.h"

namespace {

std::string hostText(uint32_t address) {
  return describeHost(in_addr{address});
}

}  // namespace

MetricsPort::MetricsPort(int epoll, int listenSocket, uint64_t tagBase, Responder respond,
                         std::function<void()> closedOne)
    : epoll_(epoll),
      listenSocket_(listenSocket),
      tagBase_(tagBase),
      respond_(std::move(respond)),
      closedOne_(std::move(closedOne)) {
  // The listener takes tagBase_ itself, and connection ids start at 1, so connection n's tag,
  // tagBase_ + n, never equals it.
  watch(epoll_, listenSocket_, EPOLLIN, tagBase_, EPOLL_CTL_ADD);
}

MetricsPort::~MetricsPort() {
  // These sockets are closed plainly, without reading away their input, releasing their address or
  // calling closedOne_.
  for (const auto& [id, connection] : connections_) ::close(connection.socket);
  ::close(listenSocket_);
}

void MetricsPort::handle(uint64_t tag, uint32_t events, Clock::time_point now) {
  if (tag == tagBase_) {
    acceptConnections(now);
    return;
  }
  // An event for a connection that has already been closed finds no entry and is ignored.
  const auto found = connections_.find(tag - tagBase_);
  if (found == connections_.end()) return;
  // Once a connection is answered, any event only retries the flush, and nothing more is read from
  // it.
  if (found->second.answered) {
    sendResponse(found->first, found->second);
  } else if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) {
    readRequest(found->first, found->second, now);
  }
}

void MetricsPort::acceptConnections(Clock::time_point now) {
  while (true) {
    sockaddr_in peer{};
    int socket = -1;
    // Accepts until none are waiting, so one wake-up takes every connection that is queued.
    const AcceptOutcome outcome = acceptNext(listenSocket_, socket, peer);
    if (outcome == AcceptOutcome::NoneWaiting) return;
    if (outcome == AcceptOutcome::OutOfRoom) {
      logLine(std::string("cannot accept more metrics connections for now: ") +
              std::strerror(errno));
      // With no descriptors left, the listener is watched for no events, so the loop is not woken
      // for connections it cannot take. forget calls resumeAccepting whenever a connection closes.
      watch(epoll_, listenSocket_, 0, tagBase_, EPOLL_CTL_MOD);
      acceptPaused_ = true;
      return;
    }
    const uint32_t address = peer.sin_addr.s_addr;
    // Over either limit, the connection is accepted and closed at once rather than left in the
    // queue, so the peer learns of it and the queue stays clear.
    if (connections_.size() >= kMaxMetricsConnections) {
      ::close(socket);
      countCut(address, MetricsCut::TooMany,
               "refused a metrics connection from " + hostText(address) + ": " +
                   std::to_string(kMaxMetricsConnections) + " are open, the most allowed",
               now);
      continue;
    }
    // admit counts the address in; only forget releases it, so every admitted connection has to
    // leave through forget.
    if (!perAddress_.admit(address)) {
      ::close(socket);
      countCut(address, MetricsCut::TooMany,
               "refused a metrics connection from " + hostText(address) +
                   ": it has the most open metrics connections allowed per address (" +
                   std::to_string(perAddress_.limit()) + ")",
               now);
      continue;
    }
    // Ids rise as connections are accepted, and each deadline is now plus the same timeout. So, as
    // long as now does not go back, the map's first entry holds the earliest deadline.
    const uint64_t id = nextId_++;
    connections_.try_emplace(id, socket, address, now + kMetricsConnectionTimeout);
    watch(epoll_, socket, EPOLLIN, tagBase_ + id, EPOLL_CTL_ADD);
  }
}

void MetricsPort::readRequest(uint64_t id, Connection& connection, Clock::time_point now) {
  std::array<char, kMaxMetricsRequestBytes> buffer;
  // room keeps the stored request within the limit. With an example limit of 1024 and 100 bytes
  // held, at most 924 more are read.
  const std::size_t room = kMaxMetricsRequestBytes - connection.request.size();
  const ssize_t count = ::recv(connection.socket, buffer.data(), room, 0);
  // These errors only mean there is nothing to read now. A return of 0 is the peer's end, and any
  // other error ends the connection too.
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (count <= 0) {
    // Gone before asking, as a load balancer's bare TCP check is.
    close(id);
    return;
  }
  connection.request.append(buffer.data(), static_cast<std::size_t>(count));
  // The whole request so far is parsed again after every read, so a head split across several
  // reads is found once its last piece arrives.
  const HttpRequestHead head = readRequestHead(connection.request, kMaxMetricsRequestBytes);
  if (head.status == HttpRequestHead::Status::Incomplete) return;
  if (head.status == HttpRequestHead::Status::TooLarge) {
    cut(id, MetricsCut::TooLarge,
        "its request passed " + std::to_string(kMaxMetricsRequestBytes) + " bytes without an end",
        now);
    return;
  }
  const std::string response = respond_(head);
  connection.response.append(
      std::span(reinterpret_cast<const uint8_t*>(response.data()), response.size()));
  // answered is set before the first send, so that if the send would block, handle routes later
  // events to sendResponse and no longer to readRequest.
  connection.answered = true;
  sendResponse(id, connection);
}

void MetricsPort::sendResponse(uint64_t id, Connection& connection) {
  // Done and Failed both end the connection, since after either there is nothing left to send.
  const FlushResult result = connection.response.flushTo(connection.socket);
  if (result == FlushResult::WouldBlock) {
    // Replaces EPOLLIN with EPOLLOUT, so the connection now wakes the loop only when it can take
    // more bytes.
    watch(epoll_, connection.socket, EPOLLOUT, tagBase_ + id, EPOLL_CTL_MOD);
    return;
  }
  close(id);
}

void MetricsPort::closeOverdue(Clock::time_point now) {
  // Each cut erases the first entry, so the loop walks the connections in deadline order and stops
  // at the first one still in time.
  while (!connections_.empty() && connections_.begin()->second.deadline <= now) {
    cut(connections_.begin()->first, MetricsCut::TooSlow,
        "not done within " + std::to_string(kMetricsConnectionTimeout.count()) + " s", now);
  }
  // Lines for refusals and cuts that were held back are written once each address's interval ends.
  for (const auto& [address, count] : cutLog_.takeDue(now)) {
    logLine(std::to_string(count) + " more metrics " + (count == 1 ? "connection" : "connections") +
            " from " + hostText(address) +
            " refused or closed unanswered since the last line about it");
  }
}

// Whichever comes first: the oldest connection's deadline or the next end of a log interval.
std::optional<Clock::time_point> MetricsPort::nextDue() const {
  std::optional<Clock::time_point> due = cutLog_.nextDue();
  if (!connections_.empty()) {
    const Clock::time_point deadline = connections_.begin()->second.deadline;
    due = due ? std::min(*due, deadline) : deadline;
  }
  return due;
}

void MetricsPort::resumeAccepting() {
  if (!acceptPaused_) return;
  acceptPaused_ = false;
  watch(epoll_, listenSocket_, EPOLLIN, tagBase_, EPOLL_CTL_MOD);
}

void MetricsPort::cut(uint64_t id, MetricsCut reason, const std::string& why,
                      Clock::time_point now) {
  // The address is read before forget erases the entry. The socket is closed without reading away
  // its input, since nothing was sent that a reset could lose.
  const uint32_t address = connections_.at(id).address;
  ::close(connections_.at(id).socket);
  forget(id);
  countCut(address, reason, "closed a metrics connection from " + hostText(address) + ": " + why,
           now);
}

void MetricsPort::countCut(uint32_t address, MetricsCut reason, const std::string& line,
                           Clock::time_point now) {
  // Every cut is counted for /metrics; only the log line is throttled per address.
  ++cuts_[slot(reason)];
  if (cutLog_.refuse(address, now)) logLine(line);
}

void MetricsPort::close(uint64_t id) {
  // Reads away unread input before closing, so that a reset does not discard the response just
  // sent.
  closeAfterUnreadInput(connections_.at(id).socket);
  forget(id);
}

void MetricsPort::forget(uint64_t id) {
  perAddress_.release(connections_.at(id).address);
  connections_.erase(id);
  // The descriptor freed here may be the one accepting was waiting for.
  resumeAccepting();
  closedOne_();
}
