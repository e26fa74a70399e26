#pragma once

#include <netinet/in.h>
#include <poll.h>

#include <cstdint>
#include <string>
#include <vector>

struct ares_channeldata;

// Finds the IPv4 address of a host name through c-ares without ever
// waiting: a dotted address and a name in /etc/hosts are answered as the
// lookup starts, anything else by name servers whose answers poll() picks up
// as they arrive.
class HostResolver {
 public:
  enum class Status { Idle, Pending, Resolved, Failed };

  HostResolver() = default;
  ~HostResolver();
  HostResolver(const HostResolver&) = delete;
  HostResolver& operator=(const HostResolver&) = delete;

  // Drops any lookup under way and starts one for `hostname`.
  void start(const std::string& hostname);
  // Handles what the name servers have answered so far and returns at once.
  Status poll();
  // Drops the lookup under way, if any.
  void cancel();

  Status status() const { return status_; }
  // Valid once Resolved.
  in_addr address() const { return address_; }
  // What the lookup waits for, for a caller that blocks until then: the
  // sockets to the name servers and how long c-ares waits at most before it
  // asks again, capped at `maxMs`.
  std::vector<pollfd> waitingSockets() const;
  int32_t retryWaitMs(int32_t maxMs) const;

 private:
  void releaseChannel();
  static void onAnswer(void* resolver, int status, int timeouts, struct ares_addrinfo* result);

  ares_channeldata* channel_ = nullptr;
  Status status_ = Status::Idle;
  in_addr address_{};
};
