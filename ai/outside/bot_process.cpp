#include "ai/outside/bot_process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ai/outside/protocol_message.h"

extern char** environ;

namespace {

constexpr std::size_t kReadChunk = 16384;
constexpr std::chrono::seconds kReapPatience{2};

// The words bubblewrap runs the program with: the whole system read-only
// (the program's own files wherever they are, /tmp included), no network and
// no other namespaces shared, and the program gone as soon as bubblewrap is.
const std::vector<std::string> kSandboxWords = {"bwrap",
                                                "--ro-bind",
                                                "/",
                                                "/",
                                                "--dev",
                                                "/dev",
                                                "--proc",
                                                "/proc",
                                                "--unshare-all",
                                                "--die-with-parent",
                                                "--new-session",
                                                "--"};

// The program's path: itself when it names a folder, else the first
// executable of that name on PATH; empty when there is none.
std::string programPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
      return candidate;
    }
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

void closeDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void setNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void becomeBot(const char* path, char* const* argv, const BotLimits& limits,
                            int stdinFd, int stdoutFd, int stderrFd, int statusFd) {
  ::setpgid(0, 0);
  const rlimit memory{limits.addressSpaceBytes, limits.addressSpaceBytes};
  const rlimit processes{limits.processes, limits.processes};
  const rlimit noCore{0, 0};
  if (limits.addressSpaceBytes > 0) ::setrlimit(RLIMIT_AS, &memory);
  ::setrlimit(RLIMIT_NPROC, &processes);
  ::setrlimit(RLIMIT_CORE, &noCore);
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &defaultAction, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Whatever else this process holds open stays out of the program.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  if (::dup2(stdinFd, STDIN_FILENO) < 0 || ::dup2(stdoutFd, STDOUT_FILENO) < 0 ||
      ::dup2(stderrFd, STDERR_FILENO) < 0) {
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(statusFd, &error, sizeof error);
    ::_exit(127);
  }
  ::execve(path, argv, environ);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(statusFd, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

std::unique_ptr<BotProcess> BotProcess::start(const std::vector<std::string>& words,
                                              const BotLimits& limits, const std::string& stderrLog,
                                              std::string& error) {
  std::vector<std::string> command = limits.sandbox ? kSandboxWords : std::vector<std::string>{};
  command.insert(command.end(), words.begin(), words.end());
  if (words.empty()) {
    error = "no program named";
    return nullptr;
  }
  const std::string path = programPath(command.front());
  if (path.empty()) {
    error = command.front() + ": not found";
    return nullptr;
  }
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);

  // A bot that has gone must not end this process when it is written to,
  // and what it leaves behind when it dies is handed to this process to end.
  ::signal(SIGPIPE, SIG_IGN);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);

  int input[2], output[2], errors[2], status[2];
  if (::pipe2(input, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0 ||
      ::pipe2(status, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    for (int fd : {input[0], input[1], output[0], output[1], errors[0], errors[1]}) ::close(fd);
    return nullptr;
  }
  const int logFd = stderrLog.empty()
                        ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                        : ::open(stderrLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (logFd < 0) error = stderrLog + ": " + std::strerror(errno);

  const pid_t pid = logFd < 0 ? -1 : ::fork();
  if (pid == 0)
    becomeBot(path.c_str(), argv.data(), limits, input[0], output[1], errors[1], status[1]);
  if (pid < 0 && logFd >= 0) error = std::strerror(errno);
  for (int fd : {input[0], output[1], errors[1], status[1]}) ::close(fd);

  std::unique_ptr<BotProcess> bot(new BotProcess);
  bot->toBot_ = input[1];
  bot->fromBot_ = output[0];
  bot->stderrFromBot_ = errors[0];
  bot->stderrLog_ = logFd;
  bot->stderrLogRoom_ = limits.stderrLogBytes;
  if (pid < 0) {
    ::close(status[0]);
    return nullptr;
  }
  ::setpgid(pid, pid);
  bot->pid_ = pid;

  // The status pipe closes unread when the program has started; the child
  // writes why exec failed otherwise.
  int execError = 0;
  ssize_t got;
  do {
    got = ::read(status[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(status[0]);
  if (got > 0) {
    error = command.front() + ": " + std::strerror(execError);
    return nullptr;
  }
  for (int fd : {bot->toBot_, bot->fromBot_, bot->stderrFromBot_}) setNonBlocking(fd);
  return bot;
}

BotProcess::~BotProcess() {
  endGroup();
  for (int* fd : {&toBot_, &fromBot_, &stderrFromBot_, &stderrLog_}) closeDescriptor(*fd);
}

void BotProcess::send(std::string_view line) {
  outbox_.append(line);
  outbox_ += '\n';
}

BotProcess::Read BotProcess::readLine(std::string& line, BotClock::time_point deadline) {
  writeQueued();
  // The pipes are looked at once even when the deadline has passed, so that a
  // caller that never waits still gets what has arrived.
  bool looked = false;
  while (true) {
    if (takeLine(line)) return Read::Line;
    if (inbox_.size() > kMaxProtocolLineBytes) return Read::TooLong;
    if (closed_) return Read::Closed;
    if (looked && BotClock::now() >= deadline) return Read::Timeout;
    pump(deadline);
    looked = true;
  }
}

void BotProcess::quit(std::chrono::milliseconds patience) {
  if (pid_ < 0) return;
  send("quit");
  writeQueued();
  const BotClock::time_point deadline = BotClock::now() + patience;
  while (!closed_ && BotClock::now() < deadline) {
    inbox_.clear();
    pump(deadline);
  }
  endGroup();
}

bool BotProcess::takeLine(std::string& line) {
  const std::size_t end = inbox_.find('\n');
  if (end == std::string::npos || end > kMaxProtocolLineBytes + 1) return false;
  line.assign(inbox_, 0, end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  inbox_.erase(0, end + 1);
  return true;
}

// Waits until the program's output has something or `deadline` has come
// (a second at most), writing what is queued and keeping its standard error
// meanwhile.
void BotProcess::pump(BotClock::time_point deadline) {
  pollfd watched[3] = {{fromBot_, POLLIN, 0}, {stderrFromBot_, POLLIN, 0}, {toBot_, POLLOUT, 0}};
  if (closed_) watched[0].fd = -1;
  if (outbox_.empty()) watched[2].fd = -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - BotClock::now());
  const int timeout = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(left.count(), 1000)));
  if (::poll(watched, 3, timeout) < 0) return;
  if (watched[2].revents != 0) writeQueued();
  if (watched[1].revents != 0) drainStderr();
  if (watched[0].revents == 0) return;
  char chunk[kReadChunk];
  const ssize_t got = ::read(fromBot_, chunk, sizeof chunk);
  if (got > 0) {
    inbox_.append(chunk, static_cast<std::size_t>(got));
  } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
    closed_ = true;
  }
}

void BotProcess::drainStderr() {
  char chunk[kReadChunk];
  while (true) {
    const ssize_t got = ::read(stderrFromBot_, chunk, sizeof chunk);
    if (got <= 0) {
      if (got == 0) closeDescriptor(stderrFromBot_);
      return;
    }
    const std::size_t kept = std::min(stderrLogRoom_, static_cast<std::size_t>(got));
    if (kept > 0 && ::write(stderrLog_, chunk, kept) > 0) stderrLogRoom_ -= kept;
  }
}

void BotProcess::writeQueued() {
  while (!outbox_.empty() && toBot_ >= 0) {
    const ssize_t written = ::write(toBot_, outbox_.data(), outbox_.size());
    if (written > 0) {
      outbox_.erase(0, static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      if (written < 0 && errno != EAGAIN) closeDescriptor(toBot_);
      return;
    }
  }
}

// Every process of the group is killed and reaped before this returns:
// those the program started were handed to this process (a subreaper) when
// the program died. A process stuck in the kernel is given up on after a
// while rather than waited for.
void BotProcess::endGroup() {
  if (pid_ < 0) return;
  ::killpg(pid_, SIGKILL);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  const BotClock::time_point giveUp = BotClock::now() + kReapPatience;
  while (BotClock::now() < giveUp) {
    const pid_t reaped = ::waitpid(-pid_, nullptr, WNOHANG);
    if (reaped < 0 && errno != EINTR) break;
    if (reaped == 0) ::usleep(1000);
  }
  pid_ = -1;
}
