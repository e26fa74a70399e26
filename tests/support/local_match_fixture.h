#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/headless_kit.h"
#include "shell/asset_media.h"
#include "shell/keyboard.h"
#include "shell/scene.h"
#include "shell/scene_manager.h"
#include "tests/support/fresh_program_globals.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/working_directory.h"

using Keys = std::set<int32_t>;

constexpr int32_t kEscape = keycode::kEscape;
constexpr int32_t kLeft = keycode::kLeft;
constexpr int32_t kRight = keycode::kRight;
constexpr int32_t kDown = keycode::kDown;
constexpr int32_t kP = keycode::kP;
constexpr int32_t kX = keycode::kX;
constexpr int32_t kZ = keycode::kZ;

const std::string kMoveSound = "data/move.wav";
const std::string kRotateSound = "data/rotate.wav";
const std::string kDropSound = "data/drop.wav";
const std::string kLoseSound = "data/lose.wav";
const std::string kDrawSound = "data/draw.wav";

// A match scene's surroundings: a headless kit with all keys up, the real
// assets through the asset table, the log captured, no SceneManager yet, and
// an empty working directory that sees the game's data/ folder, so that
// replays land in a folder of their own.
class LocalMatchTest : public ::testing::Test {
 private:
  // Made first and gone last, so that the scenes never see another folder.
  ScratchFolder scratch_;
  WorkingDirectory workingDirectory_{scratch_.path()};

 protected:
  LocalMatchTest() {
    std::filesystem::create_directory_symlink(TAMADROP_SOURCE_DIR "/data",
                                              scratch_.path() / "data");
  }

  // One frame: the kit's keys are polled and the scene is updated.
  void frame(Scene& scene, Keys keys) {
    kit.holdKeys(kit.frame() + 1, std::move(keys));
    kit.processMessages();
    pollKeyboard();
    EXPECT_EQ(scene.update(), 0);
  }

  void frames(Scene& scene, const std::vector<Keys>& keysByFrame) {
    for (const Keys& keys : keysByFrame) frame(scene, keys);
  }

  // The sounds played since the last clearCalls, by file name.
  std::vector<std::string> sounds() const {
    std::vector<std::string> names;
    for (const KitCall& call : kit.calls()) {
      if (call.kind == CallKind::Sound) names.push_back(call.text);
    }
    return names;
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> drawn;
    for (const KitCall& call : kit.calls()) {
      if (call.kind == CallKind::Text) drawn.push_back(call.text);
    }
    return drawn;
  }

  // Files in ./replay, by name.
  std::vector<std::string> replayFiles() const {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory("replay")) return names;
    for (const auto& entry : std::filesystem::directory_iterator("replay")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  HeadlessKit kit;
  AssetMedia media;
  LogCapture log;
  FreshProgramGlobals globals{&kit, &media};
};
