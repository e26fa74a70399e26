#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/log.h"

// Runs each test in a fresh temporary working directory and captures the log.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tamadrop-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    previousLog_ = logStream();
    log_ = std::tmpfile();
    ASSERT_NE(log_, nullptr);
    setLogStream(log_);
  }

  void TearDown() override {
    setLogStream(previousLog_);
    if (log_ != nullptr) std::fclose(log_);
    std::filesystem::current_path(previousDir_);
    std::filesystem::remove_all(dir_);
  }

  // Everything logged since the previous call.
  std::string takeLog() {
    std::fflush(log_);
    std::fseek(log_, logRead_, SEEK_SET);
    std::string text;
    for (int c = std::fgetc(log_); c != EOF; c = std::fgetc(log_)) text += static_cast<char>(c);
    logRead_ = std::ftell(log_);
    std::fseek(log_, 0, SEEK_END);
    return text;
  }

  static std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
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
  std::filesystem::path previousDir_;
  std::filesystem::path dir_;
  std::FILE* previousLog_ = nullptr;
  std::FILE* log_ = nullptr;
  long logRead_ = 0;
};
