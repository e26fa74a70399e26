#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

struct ListenSocket {
  int socket = -1;  // non-blocking; -1 when it could not be opened
  std::string address;
  uint16_t port = 0;  // the real port, also when 0 was asked for
  std::string error;  // why it could not be opened
};

// A TCP socket listening on an IPv4 address; port 0 lets the system pick one.
ListenSocket openListenSocket(const std::string& address, uint16_t port);

// The dotted form of an IPv4 address.
std::string describeHost(const in_addr& address);
// "ADDRESS:PORT" of an IPv4 socket address.
std::string describeAddress(const sockaddr_in& address);
