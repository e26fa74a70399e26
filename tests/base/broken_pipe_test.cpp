// A log whose reader has gone, as when a log collector restarts: every way
// of writing to the log returns, drops its line and keeps nothing for later,
// so that the program goes on without it.
#include "base/broken_pipe.h"

#include <gtest/gtest.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "base/log.h"

namespace {

struct LogWrite {
  const char* name;
  std::function<void()> write;
};

TEST(BrokenPipe, ALogWithoutAReaderLosesItsLinesAndNothingElse) {
  ignoreBrokenPipes();
  // Longer than a stream's buffer, so that it is written past the buffer.
  const std::string longLine(100000, 'x');
  const LogWrite writes[] = {
      {"logLine", [] { logLine("client 1 connected from 127.0.0.1:40000"); }},
      {"a long logLine", [&] { logLine(longLine); }},
      {"logPrintf", [] { logPrintf("match %d started\n", 1); }},
      {"LogBatch",
       [] {
         LogBatch batch;
         batch.add("turn %d\n", 1);
         batch.add("turn %d\n", 2);
         batch.write();
       }},
  };
  std::FILE* const previous = logStream();
  for (const LogWrite& write : writes) {
    SCOPED_TRACE(write.name);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    std::FILE* const stream = ::fdopen(ends[1], "w");
    ASSERT_NE(stream, nullptr);
    setLogStream(stream);
    write.write();
    write.write();
    setLogStream(previous);
    EXPECT_NE(std::ferror(stream), 0);
    EXPECT_EQ(__fpending(stream), 0u) << "the lost lines are not kept";
    std::fclose(stream);
  }
}

}  // namespace
