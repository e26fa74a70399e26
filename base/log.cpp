/*
 * Every log write goes to logStream(), which falls back to stdout while no stream is set, so
 * setLogStream(nullptr) restores the default. logPrintf and logLine flush after each call.
 * LogBatch gathers formatted text in text_, and write() hands it over in one fwrite and one flush.
 */
#include "base/log.h"

#include <array>
#include <cstdarg>

namespace {

std::FILE* gStream = nullptr;

}  // namespace

void setLogStream(std::FILE* stream) {
  gStream = stream;
}

std::FILE* logStream() {
  return gStream ? gStream : stdout;
}

void logPrintf(const char* format, ...) {
  std::FILE* stream = logStream();
  va_list args;
  va_start(args, format);
  std::vfprintf(stream, format, args);
  va_end(args);
  std::fflush(stream);
}

void logLine(std::string_view text) {
  std::FILE* stream = logStream();
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void LogBatch::add(const char* format, ...) {
  // Most lines fit here, and cost one formatting pass.
  std::array<char, 128> line;
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf consumes args, so this copy is kept for a second pass when the line does
  // not fit.
  va_copy(again, args);
  const int length = std::vsnprintf(line.data(), line.size(), format, args);
  va_end(args);
  // A negative length, which means a formatting error, appends nothing.
  if (length >= 0 && static_cast<size_t>(length) < line.size()) {
    text_.append(line.data(), static_cast<size_t>(length));
  } else if (length > 0) {
    const size_t start = text_.size();
    // The extra byte holds the terminating zero that vsnprintf writes, and pop_back removes it
    // again: a 200-character line grows text_ by 201 bytes and keeps 200.
    text_.resize(start + static_cast<size_t>(length) + 1);
    std::vsnprintf(text_.data() + start, static_cast<size_t>(length) + 1, format, again);
    text_.pop_back();
  }
  va_end(again);
}

void LogBatch::write() {
  if (text_.empty()) return;
  std::FILE* stream = logStream();
  std::fwrite(text_.data(), 1, text_.size(), stream);
  std::fflush(stream);
  text_.clear();
}
