/*
 * Opens a non-blocking IPv4 listening socket and reports the step that failed along with errno's
 * text, closing a socket it had already made. The port is read back after bind, so asking for port
 * 0 yields the port the system picked.
 */
#include "server/listen_socket.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

ListenSocket failure(ListenSocket listener, const std::string& step) {
  // errno is read before close, which could change it.
  listener.error = step + ": " + std::strerror(errno);
  if (listener.socket >= 0) ::close(listener.socket);
  listener.socket = -1;
  return listener;
}

}  // namespace

ListenSocket openListenSocket(const std::string& address, uint16_t port) {
  ListenSocket listener;
  listener.address = address;
  sockaddr_in wanted{};
  wanted.sin_family = AF_INET;
  wanted.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &wanted.sin_addr) != 1) {
    listener.error = "not an IPv4 address: " + address;
    return listener;
  }
  listener.socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener.socket < 0) return failure(listener, "socket");
  const int reuse = 1;
  ::setsockopt(listener.socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (::bind(listener.socket, reinterpret_cast<const sockaddr*>(&wanted), sizeof wanted) != 0) {
    return failure(listener, "bind " + address + ":" + std::to_string(port));
  }
  if (::listen(listener.socket, SOMAXCONN) != 0) return failure(listener, "listen");
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(listener.socket, reinterpret_cast<sockaddr*>(&bound), &length);
  listener.port = ntohs(bound.sin_port);
  return listener;
}

std::string describeHost(const in_addr& address) {
  // The buffer starts empty, so a failed conversion yields an empty text.
  char text[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

std::string describeAddress(const sockaddr_in& address) {
  return describeHost(address.sin_addr) + ":" + std::to_string(ntohs(address.sin_port));
}
