/*
 * Finds a free replay path for two names by trying numbers in turn, with symlink_status so that
 * even a dangling link counts as taken, until one is free or the count runs out.
 */
#include "replay/free_replay_name.h"

#include <filesystem>

#include "replay/replay_file.h"

FreeReplayName::FreeReplayName(std::string_view name1, std::string_view name2, int32_t numbersTried)
    : name1_(name1), name2_(name2), numbersTried_(numbersTried) {
  seekFree();
}

void FreeReplayName::skip() {
  ++number_;
  seekFree();
}

void FreeReplayName::seekFree() {
  for (; found(); ++number_) {
    path_ = replayFileName(name1_, name2_, number_);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, error))) return;
  }
}
