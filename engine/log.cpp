/*
 * Sends every log line to one process-wide stream and flushes after each write, so lines appear at
 * once even when the program stops.
 */
#include "engine/log.h"

#include <cstdarg>

namespace {

std::FILE* gStream = nullptr;

}  // namespace

void setLogStream(std::FILE* stream) {
  gStream = stream;
}

std::FILE* logStream() {
  // A null stream, the default, means standard output.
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
