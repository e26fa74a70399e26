#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The paths dropped on the window and not yet taken, in the order listed.
// The newest is taken first.
class DroppedFiles {
 public:
  void add(std::string path) { paths_.push_back(std::move(path)); }
  int32_t count() const { return static_cast<int32_t>(paths_.size()); }
  bool takeNewest(std::string& path) {
    if (paths_.empty()) return false;
    path = std::move(paths_.back());
    paths_.pop_back();
    return true;
  }
  void clear() { paths_.clear(); }

 private:
  std::vector<std::string> paths_;
};
