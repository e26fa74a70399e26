/*
 * Plays each scheduled game in a forked child that writes one results line into a pipe, while the
 * parent keeps the pipe's read end and the child's pid. The caller waits until pipe() is readable
 * and calls readOutput until it returns true, which means end of file was seen and the child was
 * reaped. stop, run by move assignment and the destructor, closes the pipe, then kills and reaps a
 * child that still runs. Moves hand over the pid and pipe and set the source's to -1, so only one
 * object closes and waits for them.
 */
#include "tools/tournament/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "engine/game_state.h"
#include "tools/tournament/game_record_of.h"
#include "tools/tournament/stats/game_record.h"

namespace {

std::string playedLine(const ScheduledGame& game) {
  GameState state;
  const PlayedMatch played = playSeededMatch(state, game.match);
  return resultLine(gameRecordOf(game, state.core, played));
}

bool writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write, or any error other than an interrupt, ends the attempt as failed.
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

[[noreturn]] void playInChild(const ScheduledGame& game, pid_t parent, int out) {
  // A runner killed outright takes its games with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Checked after prctl: if the runner died between fork and prctl, the child would already have a
  // new parent and never get the signal, so it quits at once.
  if (::getppid() != parent) ::_exit(1);
  // The child never returns into the runner's loop, not even by an exception.
  try {
    ::_exit(writeAll(out, playedLine(game)) ? 0 : 1);
  } catch (...) {
    ::_exit(1);
  }
}

}  // namespace

std::optional<GameProcess> GameProcess::start(const ScheduledGame& game) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(ends[0]);
    playInChild(game, parent, ends[1]);
  }
  ::close(ends[1]);
  return GameProcess(game, pid, ends[0]);
}

GameProcess::GameProcess(const ScheduledGame& game, pid_t pid, int pipe)
    : game_(game), pid_(pid), pipe_(pipe) {}

GameProcess::GameProcess(GameProcess&& other) noexcept
    : game_(std::move(other.game_)),
      pid_(std::exchange(other.pid_, -1)),
      pipe_(std::exchange(other.pipe_, -1)),
      output_(std::move(other.output_)),
      status_(other.status_) {}

GameProcess& GameProcess::operator=(GameProcess&& other) noexcept {
  if (this != &other) {
    stop();
    game_ = std::move(other.game_);
    pid_ = std::exchange(other.pid_, -1);
    pipe_ = std::exchange(other.pipe_, -1);
    output_ = std::move(other.output_);
    status_ = other.status_;
  }
  return *this;
}

GameProcess::~GameProcess() {
  stop();
}

void GameProcess::stop() {
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

bool GameProcess::readOutput() {
  char buffer[4096];
  const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return false;
    stop();
    return true;
  }
  if (n > 0) {
    output_.append(buffer, static_cast<std::size_t>(n));
    return false;
  }
  ::close(pipe_);
  pipe_ = -1;
  while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return true;
}
