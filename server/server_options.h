#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/protocol.h"
#include "server/client_limits.h"

// What the command line of tamadrop-server asks for.
struct ServerOptions {
  std::string bindAddress = "127.0.0.1";
  uint16_t port = kDefaultServerPort;  // 0 lets the system pick a free port
  std::chrono::milliseconds idleTimeout{60000};
  std::optional<uint32_t> seed;                    // match k gets the NextTable of seed + k
  int32_t maxPerAddress = kDefaultMaxPerAddress;   // open connections; 0: no limit
  std::chrono::milliseconds drainTimeout{600000};  // the longest a drain waits for its matches
  std::optional<uint16_t> metricsPort;             // HTTP on the bind address; 0: a free port
  bool help = false;
  bool version = false;
};

struct ParsedServerOptions {
  ServerOptions options;
  std::string error;  // why the command line is wrong; empty when it is right
};

ParsedServerOptions parseServerOptions(int argc, const char* const* argv);

// The lines of --help that list the options.
std::string serverOptionHelp();
