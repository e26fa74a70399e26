// tamadrop-server: the match server that network games play through.

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include "base/broken_pipe.h"
#include "base/log.h"
#include "base/outside_text.h"
#include "server/descriptor_limit.h"
#include "server/listen_socket.h"
#include "server/match_server.h"
#include "server/server_help.h"
#include "server/server_options.h"
#include "tamadrop_version.h"

namespace {

// kUsageFailure is returned only for a rejected command line, kServerFailure for a port that
// cannot be bound or a loop that ended as Failed, so a caller can tell the two apart by the exit
// status.
constexpr int kServerFailure = 1;
constexpr int kUsageFailure = 2;

// The signal arrives as readable data on the returned descriptor instead of
// interrupting the loop.
int signalSocket(int signal) {
  // The signal is blocked before signalfd is created; otherwise its default action would still end
  // the process instead of making the descriptor readable.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, signal);
  ::sigprocmask(SIG_BLOCK, &signals, nullptr);
  return ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
}

// Drained and DrainTimedOut give the same line here; drainEnd has already logged which of the two
// it was.
std::string endText(ServerEnd end) {
  switch (end) {
    case ServerEnd::Stopped:
      return "stopped on SIGINT";
    case ServerEnd::DrainCutShort:
      return "stopped on SIGTERM during the drain";
    case ServerEnd::Drained:
    case ServerEnd::DrainTimedOut:
      return "stopped after the drain";
    case ServerEnd::Failed:
      break;
  }
  return "stopped on an error";
}

}  // namespace

int main(int argc, char** argv) {
  ignoreBrokenPipes();
  const ParsedServerOptions parsed = parseServerOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tamadrop-server: %s (see --help)\n", escapedForLog(parsed.error).c_str());
    return kUsageFailure;
  }
  if (parsed.options.help) {
    std::fputs(serverHelp().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("tamadrop-server %s\n", kTamadropVersion);
    return 0;
  }
  // Line buffering sends each line on stdout as soon as it ends, even when stdout is a file or a
  // pipe rather than a terminal.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  raiseDescriptorLimit();
  // SIGINT stops at once, as Ctrl+C should; SIGTERM, which service managers
  // send to stop a service, drains first.
  const int stopSocket = signalSocket(SIGINT);
  const int drainSocket = signalSocket(SIGTERM);
  // Both signals are already blocked here, so a SIGINT or SIGTERM that comes while the ports are
  // being opened waits on its descriptor instead of killing the process.
  const ListenSocket listener = openListenSocket(parsed.options.bindAddress, parsed.options.port);
  if (listener.socket < 0) {
    std::fprintf(stderr, "tamadrop-server: cannot listen: %s\n", listener.error.c_str());
    return kServerFailure;
  }
  std::optional<ListenSocket> metrics;
  if (parsed.options.metricsPort) {
    metrics = openListenSocket(parsed.options.bindAddress, *parsed.options.metricsPort);
    if (metrics->socket < 0) {
      std::fprintf(stderr, "tamadrop-server: cannot listen for metrics: %s\n",
                   metrics->error.c_str());
      return kServerFailure;
    }
  }
  // Only once every port is bound: whoever waits for this line may connect.
  logLine("listening on " + listener.address + ":" + std::to_string(listener.port));
  if (metrics) logLine("metrics on " + metrics->address + ":" + std::to_string(metrics->port));
  // Failed is only a starting value; run always returns an end.
  ServerEnd end = ServerEnd::Failed;
  {
    // The server lives in its own block so that its destructor has closed every client socket and
    // the epoll descriptor before the end line is logged.
    MatchServer server(listener, parsed.options, metrics ? metrics->socket : -1);
    end = server.run(stopSocket, drainSocket);
  }
  logLine(endText(end));
  ::close(stopSocket);
  ::close(drainSocket);
  // Every end but Failed, the drain time-out included, exits with 0.
  return end == ServerEnd::Failed ? kServerFailure : 0;
}
