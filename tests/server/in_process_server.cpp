/*
 * Runs a MatchServer on a thread of its own, on kernel-chosen loopback ports. For its whole life,
 * the process log stream points at a file in a scratch folder, and tests poll that file. Two
 * eventfds are the server loop's inputs: one asks it to drain, the other to stop. stopAndTakeLog
 * joins the thread before the log file is read. The destructor stops the server first, then puts
 * back the previous log stream and closes the file.
 */
#include "tests/server/in_process_server.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <stdexcept>

#include "base/log.h"
#include "tests/support/count_of.h"
#include "tests/support/file_text.h"

// Members are built in declaration order. folder_ therefore exists before logPath_ is formed from
// its path, and log_ opens only after logPath_ is set.
InProcessServer::InProcessServer(ServerOptions options)
    : stopSocket_(::eventfd(0, EFD_CLOEXEC)),
      drainSocket_(::eventfd(0, EFD_CLOEXEC)),
      logPath_((folder_.path() / "log.txt").string()),
      log_(std::fopen(logPath_.c_str(), "w")),
      previousLog_(logStream()) {
  if (log_ == nullptr) throw std::runtime_error("cannot make a log file");
  // Port 0 lets the kernel pick a free port, which comes back in listener.port.
  const ListenSocket listener = openListenSocket("127.0.0.1", 0);
  if (listener.socket < 0) throw std::runtime_error(listener.error);
  port_ = listener.port;
  int metricsSocket = -1;
  // Without metricsPort, metricsSocket stays -1 and metricsPort_ stays 0.
  if (options.metricsPort) {
    const ListenSocket metrics = openListenSocket("127.0.0.1", 0);
    if (metrics.socket < 0) throw std::runtime_error(metrics.error);
    metricsSocket = metrics.socket;
    metricsPort_ = metrics.port;
  }
  // The log stream is switched only after both listen sockets succeeded, so a throw above leaves
  // the old stream in place.
  setLogStream(log_);
  server_ = std::make_unique<MatchServer>(listener, options, metricsSocket);
  // The thread captures `this` and reads server_ and the eventfds, so all of them are set before
  // it starts.
  thread_ = std::thread([this] { server_->run(stopSocket_, drainSocket_); });
}

InProcessServer::~InProcessServer() {
  // Joining the server thread first means it never writes to log_ after the stream is restored and
  // the file closed.
  stopAndTakeLog();
  setLogStream(previousLog_);
  std::fclose(log_);
  ::close(stopSocket_);
  ::close(drainSocket_);
}

void InProcessServer::drain() {
  const uint64_t one = 1;
  // An eventfd write must move exactly 8 bytes; a short or failed write throws.
  if (::write(drainSocket_, &one, sizeof one) != sizeof one) throw std::runtime_error("drain");
}

bool InProcessServer::waitForLog(const std::string& text, int times) const {
  return waitForLog([&](const std::string& log) { return countOf(log, text) >= times; });
}

bool InProcessServer::waitForLog(const std::function<bool(const std::string&)>& check) const {
  return waitForFileText(logPath_, check);
}

std::string InProcessServer::stopAndTakeLog() {
  // The joinable guard lets a test call this and the destructor call it again. The second call
  // only rereads the file.
  if (thread_.joinable()) {
    const uint64_t one = 1;
    if (::write(stopSocket_, &one, sizeof one) != sizeof one) throw std::runtime_error("stop");
    thread_.join();
    // The server is destroyed only after its thread has returned.
    server_.reset();
  }
  return readFile(logPath_);
}
