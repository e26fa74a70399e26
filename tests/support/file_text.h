#pragma once

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

// The whole file, empty when it cannot be read.
inline std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Reads the file again and again until `check` holds for its text; false
// when it still does not after 10 s.
template <typename Check>
bool waitForFileText(const std::string& path, Check check) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!check(readWhole(path))) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
