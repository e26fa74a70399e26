#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/log.h"

// Sends the engine's log lines, while it lives, to a stream that keeps the
// bytes of each write it makes: the writes show how the lines were grouped.
class LogWriteRecorder {
 public:
  LogWriteRecorder() : previous_(logStream()) {
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
      static_cast<LogWriteRecorder*>(cookie)->writes_.emplace_back(data, size);
      return static_cast<ssize_t>(size);
    };
    stream_ = fopencookie(this, "w", functions);
    setLogStream(stream_);
  }
  ~LogWriteRecorder() {
    setLogStream(previous_);
    std::fclose(stream_);
  }
  LogWriteRecorder(const LogWriteRecorder&) = delete;
  LogWriteRecorder& operator=(const LogWriteRecorder&) = delete;

  const std::vector<std::string>& writes() const { return writes_; }
  std::string text() const {
    std::string all;
    for (const std::string& write : writes_) all += write;
    return all;
  }

 private:
  std::FILE* previous_;
  std::FILE* stream_;
  std::vector<std::string> writes_;
};
