/*
 * Builds a one-line summary of a run and writes it to standard error. On a terminal, every show
 * redraws that line in place. Otherwise a new line is printed at most every five seconds. finish
 * ends the line, or prints a skipped last summary, and say puts other lines above the progress
 * without losing it.
 */
#include "tools/tournament/progress_line.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::chrono::seconds kPlainLineEvery{5};

// Hours and minutes from an hour up, else minutes and seconds: 3725 s gives "1h02m", 65 s gives
// "1m05s".
std::string timeText(std::chrono::seconds left) {
  const int64_t seconds = left.count();
  char text[40];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%" PRId64 "h%02" PRId64 "m", seconds / 3600,
                  seconds / 60 % 60);
  } else {
    std::snprintf(text, sizeof text, "%" PRId64 "m%02" PRId64 "s", seconds / 60, seconds % 60);
  }
  return text;
}

}  // namespace

std::string progressText(const Progress& progress) {
  char text[160];
  std::snprintf(text, sizeof text, "games %" PRId64 "/%" PRId64, progress.done, progress.total);
  std::string line = text;
  // Each optional part is added only when present, so early lines carry just the game count.
  if (progress.left) line += ", " + timeText(*progress.left) + " left";
  if (progress.elo) {
    std::snprintf(text, sizeof text, ", Elo %+.1f +/- %.1f", progress.elo->elo,
                  progress.elo->error95);
    line += text;
  }
  if (progress.sprt) {
    std::snprintf(text, sizeof text, ", LLR %.2f (%.2f, %.2f)", progress.sprt->llr,
                  progress.sprt->lower, progress.sprt->upper);
    line += text;
  }
  return line;
}

void ProgressLine::show(const Progress& progress) {
  last_ = progressText(progress);
  if (terminal_) {
    // The carriage return goes back to the line start, and ESC [K clears what a longer earlier
    // line left behind.
    std::fprintf(stderr, "\r%s\033[K", last_.c_str());
    std::fflush(stderr);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // The first call always prints. lastPrinted_ records whether this summary reached the output,
  // which finish needs.
  lastPrinted_ = !printedAt_ || now - *printedAt_ >= kPlainLineEvery;
  if (!lastPrinted_) return;
  printedAt_ = now;
  std::fprintf(stderr, "%s\n", last_.c_str());
}

void ProgressLine::finish() {
  if (terminal_) {
    // A newline only if something was drawn, so an unused line adds no empty line.
    if (!last_.empty()) std::fputs("\n", stderr);
  } else if (!lastPrinted_) {
    std::fprintf(stderr, "%s\n", last_.c_str());
  }
  lastPrinted_ = true;
}

void ProgressLine::say(const std::string& line) {
  // Clears the drawn progress, prints the line, then redraws the progress under it.
  if (terminal_) std::fputs("\r\033[K", stderr);
  std::fprintf(stderr, "%s\n", line.c_str());
  if (terminal_ && !last_.empty()) std::fprintf(stderr, "%s", last_.c_str());
  std::fflush(stderr);
}
