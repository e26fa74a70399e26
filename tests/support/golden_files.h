#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The golden replays kept with the tests; TAMADROP_GOLDEN_DIR names their folder.
inline const std::filesystem::path kGoldenDir = TAMADROP_GOLDEN_DIR;

// The golden matches by file name without extension, e.g. OldAI_vs_random_7.
inline std::vector<std::string> goldenStems() {
  std::vector<std::string> stems;
  for (const auto& entry : std::filesystem::directory_iterator(kGoldenDir)) {
    if (entry.path().extension() == ".rep") stems.push_back(entry.path().stem().string());
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

inline std::string goldenPath(const std::string& stem) {
  return (kGoldenDir / (stem + ".rep")).string();
}
