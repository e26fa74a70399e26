/*
 * Sets the soft descriptor limit to the hard one and returns the limit actually in force, or 0
 * when it cannot be read.
 */
#include "server/descriptor_limit.h"

#include <sys/resource.h>

int64_t raiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur != limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    // When raising fails, the limit is read again so the result reports the one still in force.
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  return static_cast<int64_t>(limit.rlim_cur);
}
