/*
 * Sets SIGPIPE to be ignored for the whole process.
 */
#include "base/broken_pipe.h"

#include <csignal>

void ignoreBrokenPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}
