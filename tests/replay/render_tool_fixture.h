/*
 * A fixture on top of TempDirTest for tests of the replay tool: run executes the tool and expects
 * nothing on standard output, golden reads one golden replay and expects it to load, and
 * goldenPath gives a golden path in single quotes for an argument string.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "replay/replay_file.h"
#include "tests/replay/reference_screen.h"
#include "tests/replay/temp_dir_fixture.h"

// Runs `tamadrop-replay` on the golden replays in a fresh working directory.
class RenderToolTest : public TempDirTest {
 protected:
  static ToolRun run(const std::string& arguments) {
    ToolRun result = runTool(TAMADROP_REPLAY_TOOL, arguments);
    EXPECT_EQ(result.out, "");
    return result;
  }

  static ReplayData golden(const std::string& name) {
    ReplayData replay;
    // The file name goes into the failure message, so a bad golden file is named.
    EXPECT_EQ(readReplayFile((kGoldenDir / name).string(), replay), 0) << name;
    return replay;
  }

  static std::string goldenPath(const std::string& name) {
    return "'" + (kGoldenDir / name).string() + "'";
  }
};
