#pragma once

#include <netinet/in.h>

enum class AcceptOutcome {
  Accepted,
  NoneWaiting,
  // The process or the system has no descriptor or buffer to spare; errno
  // says which. Waiting connections stay in the backlog.
  OutOfRoom,
};

// Takes the next waiting connection of a non-blocking listening socket as a
// non-blocking, close-on-exec socket, passing over connections that were
// aborted before they could be taken.
AcceptOutcome acceptNext(int listenSocket, int& socket, sockaddr_in& peer);
