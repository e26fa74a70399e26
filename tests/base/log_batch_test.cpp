/*
 * LogBatch gathers lines with add and sends them all with write as one write to the log. These
 * tests check that its bytes equal those of the same logPrintf calls, and that each write empties
 * it. LogWriteRecorder keeps what reaches the log, one entry per write.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "tests/support/log_write_recorder.h"

namespace {

// Lines of every length that matters: empty, short, and longer than the
// room that most lines are formatted in.
const std::string kLongName(300, 'z');

// The same calls go to logPrintf and to LogBatch::add; they cover an empty result, a 300-character
// string, and INT32_MIN, spelt -2147483647 - 1 because 2147483648 is no int literal.
void printLines(auto print) {
  print("print : %d\n", 42);
  print("%d%d%d%d%d%d\n", 0, 1, 2, 3, 4, 5);
  print("%s", "");
  print("[%d,%d]\n", -1, 4);
  print("%s and %d more\n", kLongName.c_str(), 7);
  print("%d,%d,%d\n", -2147483647 - 1, 6, 3);
}

TEST(LogBatch, WritesTheBytesOfTheSameLogPrintfCalls) {
  std::string oneByOne;
  {
    LogWriteRecorder recorder;
    printLines([](const char* format, auto... values) { logPrintf(format, values...); });
    oneByOne = recorder.text();
  }
  LogWriteRecorder recorder;
  LogBatch batch;
  printLines([&](const char* format, auto... values) { batch.add(format, values...); });
  batch.write();
  EXPECT_EQ(recorder.text(), oneByOne);
  EXPECT_NE(oneByOne.find(kLongName + " and 7 more\n"), std::string::npos);
}

TEST(LogBatch, WritesOnceAndStartsAfresh) {
  LogWriteRecorder recorder;
  LogBatch batch;
  batch.add("first %d\n", 1);
  batch.add("second %d\n", 2);
  EXPECT_TRUE(recorder.writes().empty()) << "nothing goes out before write()";
  batch.write();
  batch.write();  // nothing added since: nothing written
  batch.add("third %d\n", 3);
  batch.write();
  // Two writes carry text; the write with nothing added between adds no entry.
  const std::vector<std::string> expected{"first 1\nsecond 2\n", "third 3\n"};
  EXPECT_EQ(recorder.writes(), expected);
}

}  // namespace
