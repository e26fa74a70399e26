/*
 * Fixture for tamadrop-replay. run requires standard output to stay empty. expectRefused checks
 * each failing run for its status, a single standard-error line, and that neither match.webp nor
 * screen.png exists. golden loads a golden replay, and goldenPath quotes its path so the command
 * string keeps it as one argument.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "replay/replay_file.h"
#include "tests/support/scratch_folder_fixture.h"
#include "tests/tools/replay/reference_screen.h"

// Runs `tamadrop-replay` on the golden replays in a fresh working directory.
class RenderToolTest : public ScratchFolderTest {
 protected:
  static ToolRun run(const std::string& arguments) {
    ToolRun result = runTool(TAMADROP_REPLAY_TOOL, arguments);
    EXPECT_EQ(result.out, "");
    return result;
  }

  struct Refusal {
    std::string arguments;
    int status;
  };

  // Each run fails with the status, one line on standard error, and no
  // picture written.
  static void expectRefused(std::initializer_list<Refusal> refusals) {
    for (const Refusal& refusal : refusals) {
      SCOPED_TRACE(refusal.arguments);
      const ToolRun failed = run(refusal.arguments);
      EXPECT_EQ(failed.status, refusal.status);
      // Counting '\n' means the single line must also end with a newline.
      EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
      EXPECT_FALSE(std::filesystem::exists("match.webp"));
      EXPECT_FALSE(std::filesystem::exists("screen.png"));
    }
  }

  static ReplayData golden(const std::string& name) {
    ReplayData replay;
    EXPECT_EQ(readReplayFile((kGoldenDir / name).string(), replay), 0) << name;
    return replay;
  }

  static std::string goldenPath(const std::string& name) {
    return "'" + (kGoldenDir / name).string() + "'";
  }
};
