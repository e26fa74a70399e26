#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/match_server.h"
#include "server/server_options.h"
#include "tests/support/scratch_folder.h"

// A MatchServer on a free loopback port, served by a thread of the test,
// with its log lines captured. With options.metricsPort set, its metrics
// port is another free loopback port.
class InProcessServer {
 public:
  explicit InProcessServer(ServerOptions options);
  ~InProcessServer();

  uint16_t port() const { return port_; }
  uint16_t metricsPort() const { return metricsPort_; }
  // Starts the drain, as SIGTERM does for the program.
  void drain();
  // Waits until `text` has been logged `times` times; false after a few seconds.
  bool waitForLog(const std::string& text, int times = 1) const;
  // Waits until what has been logged so far passes the check; false after a few seconds.
  bool waitForLog(const std::function<bool(const std::string&)>& check) const;
  // Stops the server and returns everything it logged.
  std::string stopAndTakeLog();

 private:
  uint16_t port_ = 0;
  uint16_t metricsPort_ = 0;
  int stopSocket_ = -1;
  int drainSocket_ = -1;
  ScratchFolder folder_;
  std::string logPath_;
  std::FILE* log_ = nullptr;
  std::FILE* previousLog_ = nullptr;
  std::unique_ptr<MatchServer> server_;
  std::thread thread_;
};
