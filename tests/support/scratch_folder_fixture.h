#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/working_directory.h"

// Runs each test in a fresh scratch folder as the working directory and
// captures the log.
class ScratchFolderTest : public ::testing::Test {
 protected:
  // Everything logged since the previous call.
  std::string takeLog() {
    const std::string all = log_.text();
    const std::string since = all.substr(logTaken_);
    logTaken_ = all.size();
    return since;
  }

  struct ToolRun {
    int status;  // -1 when the program did not exit by itself
    std::string out;
    std::string err;
  };
  // Runs the program with `arguments` (shell words) in the test's directory.
  static ToolRun runTool(const std::string& program, const std::string& arguments) {
    const std::string command = "'" + program + "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile("out.txt"), readFile("err.txt")};
  }

 private:
  ScratchFolder folder_;
  WorkingDirectory workingDirectory_{folder_.path()};
  LogCapture log_;
  std::size_t logTaken_ = 0;
};
