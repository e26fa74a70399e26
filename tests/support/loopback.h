#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "protocol/protocol.h"

// Sockets shared by the network tests.

// The next `count` bytes of a blocking socket; fewer when the peer closed or
// the socket's receive time-out ran out.
inline MessageBytes readExactly(int socketHandle, std::size_t count) {
  MessageBytes bytes(count);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t received = ::recv(socketHandle, bytes.data() + done, count - done, 0);
    if (received <= 0) break;
    done += static_cast<std::size_t>(received);
  }
  bytes.resize(done);
  return bytes;
}

// A blocking connection to a loopback port whose reads give up after 10 s,
// so that a test waiting for bytes that never come fails instead of hanging;
// throws when nothing listens there.
inline int connectToLoopback(uint16_t port) {
  constexpr int kPatienceSeconds = 10;
  const int socketHandle = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval patience{kPatienceSeconds, 0};
  ::setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  if (::connect(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(socketHandle);
    throw std::runtime_error("cannot connect to loopback port " + std::to_string(port));
  }
  return socketHandle;
}

// A TCP listener on a free port of a loopback address, 127.0.0.1 unless
// another is given.
class LoopbackListener {
 public:
  explicit LoopbackListener(uint32_t hostOrderAddress = INADDR_LOOPBACK)
      : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(hostOrderAddress);
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 1) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("no loopback listener");
    }
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackListener() { close(); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int32_t port() const { return port_; }
  // The next queued connection, waiting at most `timeoutMs`; -1 when none came.
  int accept(int timeoutMs = 5000) const {
    pollfd waiting{socket_, POLLIN, 0};
    if (::poll(&waiting, 1, timeoutMs) != 1) return -1;
    return ::accept(socket_, nullptr, nullptr);
  }
  void close() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
  }

 private:
  int socket_ = -1;
  int32_t port_ = 0;
};
