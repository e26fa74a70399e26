#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "net/protocol.h"
#include "tools/server/client_limits.h"

// What the command line of tamadrop-server asks for.
struct ServerOptions {
  std::string bindAddress = "127.0.0.1";
  uint16_t port = kDefaultServerPort;  // 0 lets the system pick a free port
  std::chrono::milliseconds idleTimeout{60000};
  std::optional<uint32_t> seed;                   // match k gets the NextTable of seed + k
  int32_t maxPerAddress = kDefaultMaxPerAddress;  // open connections; 0: no limit
  bool help = false;
  bool version = false;
};

struct ParsedServerOptions {
  ServerOptions options;
  std::string error;  // why the command line is wrong; empty when it is right
};

ParsedServerOptions parseServerOptions(int argc, const char* const* argv);

// The text of --help, with the limits the server puts on each client.
std::string serverHelp();
