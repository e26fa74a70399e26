#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/scenes/scene_play_replay.h"
#include "replay/replay_codec.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "shell/failure_notice.h"
#include "tests/support/core_helpers.h"
#include "tests/support/golden_files.h"
#include "tests/support/local_match_fixture.h"

constexpr int32_t kR = keycode::kR;

// The surroundings of a match scene (see LocalMatchTest) for the replay
// screens, with reference positions to compare the player with.
class ReplaySceneTest : public LocalMatchTest {
 protected:
  // Enters a player on `path`, as the replay selection hands it over, and
  // forgets what entering drew or played.
  void enterPlayer(ScenePlayReplay& scene, const std::string& path) {
    setSceneParameter(path);
    scene.enter();
    kit.clearCalls();
  }

  // A frame for each set of keys with a frame of no keys after it, so that a
  // key listed twice is pressed twice.
  void press(Scene& scene, const std::vector<Keys>& keysByFrame) {
    for (const Keys& keys : keysByFrame) {
      frame(scene, keys);
      frame(scene, {});
    }
  }

  void pressRight(Scene& scene, int32_t times) {
    press(scene, std::vector<Keys>(static_cast<std::size_t>(times), Keys{kRight}));
  }

  // Whether one draw of the player shows the notice of an unreadable file.
  bool drawsUnreadableNotice(ScenePlayReplay& scene) {
    kit.clearCalls();
    scene.draw();
    const std::vector<std::string> drawn = texts();
    return std::find(drawn.begin(), drawn.end(), failurenotice::kUnreadableReplay) != drawn.end();
  }

  // Every position of the match as text, from its start to its end.
  std::vector<std::string> positionsOf(const std::string& path) {
    ReplayData replay;
    EXPECT_EQ(readReplayFile(path, replay), 0) << path;
    std::vector<std::string> positions;
    GameState reference;
    replayWholeMatch(reference, replay,
                     [&](const GameCore& core) { positions.push_back(describeCore(core)); });
    return positions;
  }
};
