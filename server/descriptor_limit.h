#pragma once

#include <cstdint>

// Raises this process's limit of open descriptors to its hard limit, since
// every connection holds one; returns the limit now in force.
int64_t raiseDescriptorLimit();
