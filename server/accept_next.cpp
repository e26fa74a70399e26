/*
 * Takes one connection from the listening socket, retrying after an interruption or an aborted
 * connection and sorting every other failure into running out of descriptors or buffers versus
 * having nothing to take.
 */
#include "server/accept_next.h"

#include <sys/socket.h>

#include <cerrno>

AcceptOutcome acceptNext(int listenSocket, int& socket, sockaddr_in& peer) {
  while (true) {
    peer = {};
    socklen_t length = sizeof peer;
    socket = ::accept4(listenSocket, reinterpret_cast<sockaddr*>(&peer), &length,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket >= 0) return AcceptOutcome::Accepted;
    const int error = errno;
    if (error == EINTR || error == ECONNABORTED) continue;
    if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
      return AcceptOutcome::OutOfRoom;
    }
    // Every other error, including EAGAIN on an empty backlog, is reported as nothing waiting.
    return AcceptOutcome::NoneWaiting;
  }
}
