#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// A file that appears whole or not at all. Its bytes go to a new temporary
// file beside the destination (in the same folder, so on the same file
// system), which is flushed to disk and closed before it takes the
// destination's name. Whatever fails on the way, and whenever a staged file
// goes without having been placed, the temporary file is removed and the
// destination keeps what it held.
class StagedFile {
 public:
  enum class Step { Create, SetMode, Write, Flush, Close, Place };
  struct Failure {
    Step step;
    std::string reason;  // the system's, or why the destination is refused
  };

  // Tries at most this many names for the temporary file: DESTINATION.tmpPID,
  // then DESTINATION.tmpPID-1 and so on, whenever a name is taken.
  static constexpr int kTemporaryNames = 100;

  // Creates the temporary file, always a new one: whatever is already at its
  // name, a link included, is neither followed nor replaced. Its mode is
  // `exactMode` when given, else 0666 less the umask as for any new file. A
  // destination that exists and is not a regular file (a folder, a device,
  // a FIFO, a socket, or a link to one) is refused at once: it is never
  // replaced.
  explicit StagedFile(std::string destination, std::optional<mode_t> exactMode = std::nullopt);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Why the file cannot be placed; none while every step has succeeded.
  const std::optional<Failure>& failure() const { return failure_; }

  // Each step does nothing once one has failed, and returns false then.
  bool write(std::span<const uint8_t> bytes);
  // Flushes the bytes to disk and closes the file, which is then ready to be
  // placed by replaceDestination() or by the caller (temporaryPath(), then
  // placed()).
  bool finish();
  // Renames the finished file over the destination, after checking again
  // that the destination is a regular file or nothing.
  bool replaceDestination();

  const std::string& temporaryPath() const { return temporary_; }
  // The caller has moved the finished file away: nothing is left to remove.
  void placed() { temporary_.clear(); }

 private:
  bool fail(Step step, std::string reason);
  bool failWithErrno(Step step);

  std::string destination_;
  std::string temporary_;  // empty once placed or when none was made
  int descriptor_ = -1;
  bool finished_ = false;
  std::optional<Failure> failure_;
};
