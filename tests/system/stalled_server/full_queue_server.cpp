// Usage: full_queue_server
//
// A loopback listener whose accept queue is full (see FullAcceptQueue), for
// the window tests of a server that takes connections but never completes
// them: prints its port on a line of its own and holds the queue until it is
// stopped by a signal. Exits 1 when the queue cannot be filled.

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "tests/support/full_accept_queue.h"

int main() {
  try {
    const FullAcceptQueue busy;
    std::printf("%d\n", busy.port());
    std::fflush(stdout);
    while (true) pause();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "full_queue_server: %s\n", error.what());
    return 1;
  }
}
