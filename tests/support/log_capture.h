/*
 * Redirects the engine's log to a temporary file while alive, and restores the earlier stream
 * before closing the file.
 */
#pragma once

#include <cstdio>
#include <string>

#include "base/log.h"

// Sends the engine's log lines to a temporary file while it lives.
class LogCapture {
 public:
  LogCapture() : previous_(logStream()), file_(std::tmpfile()) { setLogStream(file_); }
  ~LogCapture() {
    setLogStream(previous_);
    std::fclose(file_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text += static_cast<char>(c);
    // Back at the end, so further log lines append after what was read.
    std::fseek(file_, 0, SEEK_END);
    return text;
  }

 private:
  std::FILE* previous_;
  std::FILE* file_;
};
