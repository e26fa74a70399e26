#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

// tamadrop-server run as a child process with its output going to a file,
// so that a busy server never waits for its reader.
class ServerProcess {
 public:
  // Starts the server and waits for its first line. With `descriptorLimit`
  // the server may hold no more descriptors than that, and cannot raise it.
  explicit ServerProcess(const std::vector<std::string>& arguments,
                         std::optional<rlim_t> descriptorLimit = std::nullopt);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& firstLine() const { return firstLine_; }
  // The port of "listening on ADDRESS:PORT"; 0 when the line is not there.
  uint16_t port() const;

  // Everything it has written so far.
  std::string output() const;
  // Waits until it has written `text`; false after a few seconds.
  bool waitForOutput(const std::string& text) const;

  struct Ending {
    int exitStatus;  // -1 when a signal ended it or it did not end in time
    std::string output;
  };
  void signal(int signal) const;
  // Waits for the end, at most far longer than any test needs, then kills it.
  Ending waitForEnd();
  // Sends the signal and waits for the end.
  Ending stop(int signal);

 private:
  pid_t pid_ = -1;
  ScratchFolder folder_;
  std::string outputPath_;
  std::string firstLine_;
};

// Where the build put tamadrop-server.
const char* serverToolPath();
