#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Log lines go to standard output unless a tool redirects them.
void setLogStream(std::FILE* stream);
std::FILE* logStream();

// printf-style line; the format carries its own "\n".
[[gnu::format(printf, 1, 2)]] void logPrintf(const char* format, ...);
// One line; the line break is added.
void logLine(std::string_view text);

// Lines gathered in memory and written to the log stream at once, in one
// write and one flush: the same bytes as the same logPrintf calls one by one,
// at a fraction of their cost. Keeps its storage from one batch to the next.
class LogBatch {
 public:
  // printf-style, like logPrintf.
  [[gnu::format(printf, 2, 3)]] void add(const char* format, ...);
  // Writes what was added since the last write, if anything.
  void write();

 private:
  std::string text_;
};
