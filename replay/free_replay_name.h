#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How many numbers a save tries before it gives up, so that a folder full of
// taken names cannot keep it searching.
constexpr int32_t kReplayNumbersTried = 100000;

// Walks the replay names of two players (replayFileName) from number 0
// upward, on past 9999, stopping at each name that is free: nothing of that
// name exists, not even a dangling symbolic link. Gives up after
// `numbersTried` numbers.
class FreeReplayName {
 public:
  FreeReplayName(std::string_view name1, std::string_view name2,
                 int32_t numbersTried = kReplayNumbersTried);

  // False once every number has been tried; path() is then the last name.
  bool found() const { return number_ < numbersTried_; }
  const std::string& path() const { return path_; }
  // On to the next free name, for when this one was taken after all.
  void skip();

 private:
  void seekFree();

  std::string name1_;
  std::string name2_;
  int32_t numbersTried_;
  int32_t number_ = 0;
  std::string path_;
};
