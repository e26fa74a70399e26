#pragma once

#include <cstdint>
#include <unordered_map>

// The open connections from each remote IPv4 address, held to a limit so
// that one host cannot take the places of many players.
class ConnectionsPerAddress {
 public:
  // 0 stands for no limit.
  explicit ConnectionsPerAddress(int32_t limit) : limit_(limit) {}

  // Counts a new connection from the address (in network byte order); false,
  // counting nothing, when the address already has `limit` open.
  bool admit(uint32_t address);
  void release(uint32_t address);
  int32_t limit() const { return limit_; }

 private:
  int32_t limit_;
  std::unordered_map<uint32_t, int32_t> open_;
};
