/*
 * Runs the server tool as a forked child whose standard output and error both go to one file in a
 * private scratch folder, and reads that file instead of a pipe. The constructor polls the file
 * until the first line appears; port() parses that line. waitForEnd reaps the child by polling,
 * and stop sends a signal first. pid_ becomes -1 once the child is reaped, so signal and the
 * destructor act only on a child still running.
 */
#include "tests/support/server_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "tests/support/file_text.h"

const char* serverToolPath() {
  return TAMADROP_SERVER_TOOL;
}

ServerProcess::ServerProcess(const std::vector<std::string>& arguments,
                             std::optional<rlim_t> descriptorLimit)
    : outputPath_((folder_.path() / "output.txt").string()) {
  // O_EXCL makes the open fail rather than reuse an existing file; it is opened before fork so the
  // child inherits the descriptor.
  const int output = ::open(outputPath_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (output < 0) throw std::runtime_error("cannot make an output file");
  // argv points into the caller's strings, which stay alive until execv runs in the child.
  std::vector<char*> argv{const_cast<char*>(serverToolPath())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    // Only the three standard descriptors go over, so that the limit counts
    // the server's own.
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    if (descriptorLimit) {
      // Soft and hard limits are set to the same value, so the server cannot raise its soft limit
      // above it.
      const rlimit limit{*descriptorLimit, *descriptorLimit};
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(output);
  // Polls every 5 ms for up to ten seconds; if no full line arrives in that time, firstLine_ stays
  // empty.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string text = readFile(outputPath_);
    if (const std::size_t end = text.find('\n'); end != std::string::npos) {
      firstLine_ = text.substr(0, end);
      return;
    }
    // A child that exits before writing a line is reaped here, and pid_ = -1 keeps the destructor
    // from killing a reused pid.
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

uint16_t ServerProcess::port() const {
  const std::string prefix = "listening on ";
  const std::size_t colon = firstLine_.rfind(':');
  if (firstLine_.rfind(prefix, 0) != 0 || colon == std::string::npos) return 0;
  return static_cast<uint16_t>(std::stoi(firstLine_.substr(colon + 1)));
}

std::string ServerProcess::output() const {
  return readFile(outputPath_);
}

bool ServerProcess::waitForOutput(const std::string& text) const {
  return waitForFileText(outputPath_, [&](const std::string& output) {
    return output.find(text) != std::string::npos;
  });
}

void ServerProcess::signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

ServerProcess::Ending ServerProcess::waitForEnd() {
  int exitStatus = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (pid_ > 0) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      if (WIFEXITED(status)) exitStatus = WEXITSTATUS(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // After this, a second call skips the loop and returns -1 with the output.
  pid_ = -1;
  return {exitStatus, output()};
}

ServerProcess::Ending ServerProcess::stop(int signal) {
  this->signal(signal);
  return waitForEnd();
}
