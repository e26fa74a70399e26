/*
 * Runs one non-blocking IPv4 lookup at a time on its own c-ares channel. start creates the channel
 * and issues the query; the answer arrives through onAnswer, which may run inside start, inside
 * poll as sockets become ready, or when the channel is destroyed. Whenever status_ leaves Pending
 * the channel is released, so a channel exists only while a lookup is under way. A caller that
 * blocks waits on waitingSockets for up to retryWaitMs, then calls poll.
 */
#include "net/host_resolver.h"

#include <ares.h>
#include <sys/socket.h>

#include <algorithm>

namespace {

bool libraryReady() {
  // Initialised once per process; a failed initialisation makes every later start fail.
  static const bool ready = ares_library_init(ARES_LIB_INIT_ALL) == ARES_SUCCESS;
  return ready;
}

}  // namespace

HostResolver::~HostResolver() {
  cancel();
}

void HostResolver::start(const std::string& hostname) {
  cancel();
  status_ = Status::Pending;
  // With an option mask of 0 the channel uses c-ares defaults.
  ares_options options{};
  // An empty name names no host; c-ares would ask the name servers for it.
  if (hostname.empty() || !libraryReady() ||
      ares_init_options(&channel_, &options, 0) != ARES_SUCCESS) {
    channel_ = nullptr;
    status_ = Status::Failed;
    return;
  }
  ares_addrinfo_hints hints{};
  // Only IPv4 answers are asked for, as address_ holds an in_addr.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  ares_getaddrinfo(channel_, hostname.c_str(), nullptr, &hints, onAnswer, this);
  // The answer may already have come inside ares_getaddrinfo; then the channel is released at
  // once.
  if (status_ != Status::Pending) releaseChannel();
}

HostResolver::Status HostResolver::poll() {
  if (status_ != Status::Pending) return status_;
  std::vector<pollfd> sockets = waitingSockets();
  // A timeout of 0 only checks readiness, so poll never blocks.
  if (!sockets.empty() && ::poll(sockets.data(), sockets.size(), 0) > 0) {
    for (const pollfd& socket : sockets) {
      if (socket.revents == 0) continue;
      // Errors and hang-ups are passed as both readable and writable so c-ares notices them either
      // way.
      const bool readable = (socket.revents & (POLLIN | POLLERR | POLLHUP)) != 0;
      const bool writable = (socket.revents & (POLLOUT | POLLERR | POLLHUP)) != 0;
      ares_process_fd(channel_, readable ? socket.fd : ARES_SOCKET_BAD,
                      writable ? socket.fd : ARES_SOCKET_BAD);
      // Once answered, the channel is about to be released, so later sockets are not handled.
      if (status_ != Status::Pending) break;
    }
  }
  // Asks again where a name server's time is up.
  if (status_ == Status::Pending) ares_process_fd(channel_, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
  if (status_ != Status::Pending) releaseChannel();
  return status_;
}

void HostResolver::cancel() {
  releaseChannel();
  // Set after the release, so the Failed written by the destroyed lookup's callback becomes Idle.
  status_ = Status::Idle;
}

void HostResolver::releaseChannel() {
  if (channel_ == nullptr) return;
  // Destroying the channel answers a lookup still under way with an error.
  ares_channel channel = channel_;
  channel_ = nullptr;
  ares_destroy(channel);
}

std::vector<pollfd> HostResolver::waitingSockets() const {
  std::vector<pollfd> sockets;
  if (channel_ == nullptr || status_ != Status::Pending) return sockets;
  ares_socket_t handles[ARES_GETSOCK_MAXNUM];
  const int bits = ares_getsock(channel_, handles, ARES_GETSOCK_MAXNUM);
  for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
    short events = 0;
    if (ARES_GETSOCK_READABLE(bits, i)) events |= POLLIN;
    if (ARES_GETSOCK_WRITABLE(bits, i)) events |= POLLOUT;
    if (events != 0) sockets.push_back({handles[i], events, 0});
  }
  return sockets;
}

int32_t HostResolver::retryWaitMs(int32_t maxMs) const {
  if (channel_ == nullptr || status_ != Status::Pending) return maxMs;
  // For example, maxMs 2500 becomes 2 s and 500000 µs.
  timeval longest{maxMs / 1000, (maxMs % 1000) * 1000};
  timeval wait{};
  const timeval* chosen = ares_timeout(channel_, &longest, &wait);
  // Rounds microseconds up, e.g. 1500 µs gives 2 ms, so the caller never wakes before c-ares is
  // due.
  const int64_t ms = chosen->tv_sec * 1000 + (chosen->tv_usec + 999) / 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, maxMs));
}

void HostResolver::onAnswer(void* resolver, int status, int, ares_addrinfo* result) {
  auto* self = static_cast<HostResolver*>(resolver);
  // Failed unless an IPv4 node with an address is found; the first such node wins.
  self->status_ = Status::Failed;
  if (status == ARES_SUCCESS && result != nullptr) {
    for (const ares_addrinfo_node* node = result->nodes; node != nullptr; node = node->ai_next) {
      if (node->ai_family != AF_INET || node->ai_addr == nullptr) continue;
      self->address_ = reinterpret_cast<const sockaddr_in*>(node->ai_addr)->sin_addr;
      self->status_ = Status::Resolved;
      break;
    }
  }
  ares_freeaddrinfo(result);
}
