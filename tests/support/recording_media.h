#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/match_media.h"

class RecordingMedia : public MatchMedia {
 public:
  void loadMatchAssets() override { ++loads; }
  void playSound(Sound sound) override { sounds.push_back(sound); }

  int loads = 0;
  std::vector<Sound> sounds;
};

// Attaches a RecordingMedia for the lifetime of the test. Derived fixtures
// may hold a GameState as a member: this base is constructed first, so the
// asset load of its construction is recorded too.
class MediaTest : public ::testing::Test {
 protected:
  MediaTest() { attachMatchMedia(&media); }
  ~MediaTest() override { attachMatchMedia(nullptr); }

  RecordingMedia media;
};
