#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

// A blocking connection to a port of 127.0.0.1 from another address of the
// loopback network (all of 127.0.0.0/8 is this machine), so that a test can
// play several hosts. Its reads give up after 10 s; throws when nothing
// listens there.
inline int connectToLoopbackFrom(const std::string& source, uint16_t port) {
  constexpr int kPatienceSeconds = 10;
  const int socketHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const timeval patience{kPatienceSeconds, 0};
  ::setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
      ::bind(socketHandle, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(socketHandle, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    ::close(socketHandle);
    throw std::runtime_error("cannot connect from " + source + " to loopback port " +
                             std::to_string(port));
  }
  return socketHandle;
}
