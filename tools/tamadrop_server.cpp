// tamadrop-server: the match server that network games play through.

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "engine/log.h"
#include "tamadrop_version.h"
#include "tools/server/descriptor_limit.h"
#include "tools/server/listen_socket.h"
#include "tools/server/match_server.h"
#include "tools/server/server_options.h"

namespace {

// Exit status when the listening socket cannot be opened; 2 marks a bad command line, and every
// other path returns 0.
constexpr int kListenFailure = 1;
constexpr int kUsageFailure = 2;

// SIGINT and SIGTERM arrive as readable data on the returned descriptor
// instead of interrupting the loop.
int signalSocket() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &signals, nullptr);
  // The two signals must be blocked first, or their default action would still end the process
  // instead of leaving them pending for this descriptor. SFD_CLOEXEC keeps the descriptor out of
  // any program that is exec'd.
  return ::signalfd(-1, &signals, SFD_CLOEXEC);
}

std::string signalName(int signal) {
  // Any other number prints as digits, including the 0 that main passes when no signal could be
  // read.
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : std::to_string(signal);
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedServerOptions parsed = parseServerOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tamadrop-server: %s (see --help)\n", parsed.error.c_str());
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
  // stdout is flushed at each newline, even when it is a pipe or a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  raiseDescriptorLimit();
  // Signals are redirected before the listener opens, so an interrupt during startup stays pending
  // instead of ending the process.
  const int stopSocket = signalSocket();
  const ListenSocket listener = openListenSocket(parsed.options.bindAddress, parsed.options.port);
  if (listener.socket < 0) {
    std::fprintf(stderr, "tamadrop-server: cannot listen: %s\n", listener.error.c_str());
    return kListenFailure;
  }
  logLine("listening on " + listener.address + ":" + std::to_string(listener.port));
  {
    MatchServer server(listener, parsed.options);
    server.run(stopSocket);
  }
  signalfd_siginfo received{};
  // A short or failed read leaves signal at 0, which is logged as "stopped on 0".
  const ssize_t count = ::read(stopSocket, &received, sizeof received);
  const int signal = count == sizeof received ? static_cast<int>(received.ssi_signo) : 0;
  logLine("stopped on " + signalName(signal));
  ::close(stopSocket);
  return 0;
}
