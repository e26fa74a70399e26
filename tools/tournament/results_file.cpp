/*
 * Opens a run's results file for reading and appending. The file is created if absent. A new run
 * needs it empty. A resumed run first cuts a trailing partial line, then parses every whole line
 * as games already done. append then adds one line per finished game.
 */
#include "tools/tournament/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Reads to end of file, retrying reads that a signal interrupts; a read error ends the text early
// without a report.
std::string readAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

ResultsFile ResultsFile::open(const std::string& path, bool resume) {
  ResultsFile file;
  // O_APPEND makes every write land at the current end of the file, after the lines read below.
  file.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file.fd_ < 0) {
    file.error_ = "cannot open " + path + ": " + std::strerror(errno);
    return file;
  }
  std::string text = readAll(file.fd_);
  if (!resume) {
    if (!text.empty()) {
      file.error_ = path + " already holds results; continue its run with --resume";
    }
    return file;
  }
  // whole is the length up to and including the last newline: "a\nb" gives 2 and is cut to "a\n";
  // text with no newline gives 0 and is cut entirely.
  const std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  if (whole < text.size()) {
    if (::ftruncate(file.fd_, static_cast<off_t>(whole)) != 0) {
      file.error_ =
          "cannot cut the half-written last line of " + path + ": " + std::strerror(errno);
      return file;
    }
    text.resize(whole);
  }
  ResultsReading reading = readResults(text);
  // Only the first refused line is reported, with its line number from 1.
  if (!reading.refused.empty()) {
    const RefusedLine& first = reading.refused.front();
    file.error_ = path + " line " + std::to_string(first.number) + ": " + first.reason;
    return file;
  }
  file.done_ = std::move(reading.games);
  return file;
}

// The moved-from object gets -1 so its destructor does not close the descriptor this one now owns.
ResultsFile::ResultsFile(ResultsFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(std::move(other.error_)),
      done_(std::move(other.done_)) {}

ResultsFile::~ResultsFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Loops because write may take only part of the line; a zero-byte write is treated as failure to
// avoid looping forever.
bool ResultsFile::append(const std::string& line) {
  std::size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}
