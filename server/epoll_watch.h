#pragma once

#include <sys/epoll.h>

#include <cstdint>

// Adds the socket to the epoll set, or changes what it is watched for
// (`operation` EPOLL_CTL_ADD or EPOLL_CTL_MOD); its events carry `tag`.
inline void watch(int epoll, int socket, uint32_t events, uint64_t tag, int operation) {
  epoll_event event{};
  event.events = events;
  event.data.u64 = tag;
  ::epoll_ctl(epoll, operation, socket, &event);
}
