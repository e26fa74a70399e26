#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "tools/tournament/schedule.h"

// A scheduled game played in a child process of its own, which writes the
// game's results line into a pipe and ends. A process per game keeps the
// opponents' globals and the log stream apart, lets a game that crashes take
// only itself down, and leaves the runner one thread that alone writes the
// results file.
class GameProcess {
 public:
  // Starts the child; nothing when no process or pipe can be made.
  static std::optional<GameProcess> start(const ScheduledGame& game);

  GameProcess(GameProcess&& other) noexcept;
  GameProcess& operator=(GameProcess&& other) noexcept;
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  // Kills a child that still runs.
  ~GameProcess();

  const ScheduledGame& game() const { return game_; }
  // Readable when the child has written or ended.
  int pipe() const { return pipe_; }

  // Takes what the child has written; true once the pipe is closed and the
  // child has been waited for.
  bool readOutput();
  // The whole output: the results line, or less when the child failed.
  const std::string& output() const { return output_; }
  // How the child ended, as waitpid reports it.
  int exitStatus() const { return status_; }

 private:
  GameProcess(const ScheduledGame& game, pid_t pid, int pipe);
  void stop();

  ScheduledGame game_;
  pid_t pid_ = -1;
  int pipe_ = -1;
  std::string output_;
  int status_ = 0;
};
