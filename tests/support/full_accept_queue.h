#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A loopback listener whose accept queue is full, as at a server too busy
// to take its connections: listen(fd, 0) and connects that nobody accepts.
// The kernel drops the SYN of every further connect, which then waits for
// minutes before it fails.
class FullAcceptQueue {
 public:
  FullAcceptQueue() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      close();
      throw std::runtime_error("no loopback listener");
    }
    port_ = ntohs(address.sin_port);
    while (!full()) {
      if (fillers_.size() == kMaxFillers || !fillOne(address)) {
        close();
        throw std::runtime_error("cannot fill the accept queue of a loopback listener");
      }
    }
  }
  ~FullAcceptQueue() { close(); }
  FullAcceptQueue(const FullAcceptQueue&) = delete;
  FullAcceptQueue& operator=(const FullAcceptQueue&) = delete;

  int32_t port() const { return port_; }

 private:
  // The queue holds one connection more than the backlog.
  static constexpr std::size_t kMaxFillers = 8;
  static constexpr int kFillerPatienceMs = 10000;

  // For a listener, TCP_INFO gives the queued connections and the backlog.
  bool full() const {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(listener_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return false;
    return info.tcpi_unacked > info.tcpi_sacked;
  }

  // A connect that the queue takes, as there is room.
  bool fillOne(const sockaddr_in& address) {
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    fillers_.push_back(filler);
    ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    pollfd connected{filler, POLLOUT, 0};
    return ::poll(&connected, 1, kFillerPatienceMs) == 1;
  }

  void close() {
    for (const int filler : fillers_) ::close(filler);
    fillers_.clear();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

  int listener_;
  int32_t port_ = 0;
  std::vector<int> fillers_;
};
