// `tamadrop-replay render` on the golden replays: the PNG it writes is the
// match screen that the game's renderer draws for the same turn.

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_kit.h"
#include "platform/surface.h"
#include "tests/tools/replay/reference_screen.h"
#include "tests/tools/replay/render_tool_fixture.h"

namespace {

// Empty when the file is not a 640 x 480 picture.
Screen readPng(const std::string& path) {
  SurfacePtr loaded = loadSurface(path);
  if (!loaded || loaded->w != kScreenWidth || loaded->h != kScreenHeight) return {};
  Screen screen;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    const auto* row = static_cast<const uint8_t*>(loaded->pixels) + y * loaded->pitch;
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      uint32_t argb;
      std::memcpy(&argb, row + x * 4, 4);
      screen.push_back(argb & 0xFFFFFF);
    }
  }
  return screen;
}

using ReplayRenderTest = RenderToolTest;

// Run from a folder without data/, so the artwork comes from the build tree's
// data/, the source tree's.
TEST_F(ReplayRenderTest, DrawsTheScreenOfTheChosenTurn) {
  const std::string vsRandom = "OldAI_vs_random_7.rep";
  const std::string vsTeikei = "OldAI_vs_TeikeiAI_7.rep";
  const std::size_t vsRandomTurns = golden(vsRandom).history1.size();
  const std::size_t vsTeikeiTurns = golden(vsTeikei).history1.size();
  ASSERT_GT(vsRandomTurns, 20u);
  const struct {
    std::string replay;
    std::string turnOption;
    std::size_t turns;
  } cases[] = {
      {vsRandom, "--turn 0", 0},
      {vsRandom, "--turn 20", 20},
      {vsRandom, "", vsRandomTurns},
      {vsTeikei, "--turn " + std::to_string(vsTeikeiTurns), vsTeikeiTurns},
  };
  Screen previous;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replay + " " + c.turnOption);
    std::filesystem::remove("screen.png");
    const ToolRun render =
        run("render " + goldenPath(c.replay) + " " + c.turnOption + " --out screen.png");
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err, "");
    const Screen written = readPng("screen.png");
    ASSERT_FALSE(written.empty()) << "no 640 x 480 PNG";
    EXPECT_EQ(differingPixels(written, referenceScreen(golden(c.replay), c.turns)), 0);
    EXPECT_NE(written, previous) << "the same picture as the case before";
    previous = written;
  }
}

// A data/ folder in the working directory comes before the build tree's,
// and --data before both.
TEST_F(ReplayRenderTest, TakesTheArtworkFromDataOrTheWorkingDirectory) {
  std::filesystem::create_directory("data");
  const std::string replay = goldenPath("OldAI_vs_random_7.rep");

  const ToolRun fromEmptyData = run("render " + replay + " --out screen.png");
  EXPECT_EQ(fromEmptyData.status, 2);
  EXPECT_NE(fromEmptyData.err.find("data/back.png"), std::string::npos) << fromEmptyData.err;
  EXPECT_FALSE(std::filesystem::exists("screen.png"));

  const std::string sourceData = "'" + (kSourceDir / "data").string() + "'";
  const ToolRun fromOption =
      run("render " + replay + " --turn 5 --data " + sourceData + " --out screen.png");
  ASSERT_EQ(fromOption.status, 0) << fromOption.err;
  EXPECT_EQ(
      differingPixels(readPng("screen.png"), referenceScreen(golden("OldAI_vs_random_7.rep"), 5)),
      0);
}

// A copy of the tool unpacked as PREFIX/bin/tamadrop-replay takes the
// artwork from PREFIX/share/tamadrop/data, left empty here so that the error
// names the folder it looked in; ./data still comes first.
TEST_F(ReplayRenderTest, AnInstalledToolTakesTheInstalledArtworkUnlessThereIsDotData) {
  const std::filesystem::path prefix = std::filesystem::current_path() / "prefix";
  const std::filesystem::path installedTool = prefix / "bin" / "tamadrop-replay";
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(prefix / "share" / "tamadrop" / "data");
  std::filesystem::copy_file(TAMADROP_REPLAY_TOOL, installedTool);
  const std::string render = "render " + goldenPath("OldAI_vs_random_7.rep") + " --out screen.png";

  const ToolRun installed = runTool(installedTool.string(), render);
  EXPECT_EQ(installed.status, 2);
  EXPECT_EQ(installed.err, "tamadrop-replay: cannot read the artwork " + prefix.string() +
                               "/share/tamadrop/data/back.png\n");

  std::filesystem::create_directory("data");
  const ToolRun local = runTool(installedTool.string(), render);
  EXPECT_EQ(local.status, 2);
  EXPECT_EQ(local.err, "tamadrop-replay: cannot read the artwork data/back.png\n");
}

// Nothing in the program leads to the source tree it was built from: a copy
// outside the build tree, with no data/ in the working directory, finds no
// artwork and names the folder beside its own where it looked.
TEST_F(ReplayRenderTest, ACopyOutsideTheBuildTreeDoesNotFindTheSourceArtwork) {
  const std::filesystem::path elsewhere = std::filesystem::current_path() / "elsewhere";
  std::filesystem::create_directories(elsewhere / "bin");
  std::filesystem::copy_file(TAMADROP_REPLAY_TOOL, elsewhere / "bin" / "tamadrop-replay");
  const ToolRun copied =
      runTool((elsewhere / "bin" / "tamadrop-replay").string(),
              "render " + goldenPath("OldAI_vs_random_7.rep") + " --out screen.png");
  EXPECT_EQ(copied.status, 2);
  EXPECT_EQ(copied.err,
            "tamadrop-replay: cannot read the artwork " + elsewhere.string() + "/data/back.png\n");
}

// Nor do the program's bytes hold the source folder's path, once the debug
// information is stripped as the package strips it. A sanitized build names
// its source files for its reports, so there is nothing to check.
TEST_F(ReplayRenderTest, TheProgramHoldsNoSourcePath) {
#ifdef TAMADROP_SANITIZED
  GTEST_SKIP() << "sanitized code names its source files";
#endif
  const std::string strip =
      std::string("objcopy --strip-debug '") + TAMADROP_REPLAY_TOOL + "' stripped";
  ASSERT_EQ(std::system(strip.c_str()), 0);
  const std::string bytes = readFile("stripped");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(kSourceDir.string()), std::string::npos);
}

TEST_F(ReplayRenderTest, FailsWithOneLineOnStandardError) {
  std::filesystem::create_directory("empty");
  const std::string replay = goldenPath("OldAI_vs_random_7.rep");
  const std::string beyondTheEnd =
      std::to_string(golden("OldAI_vs_random_7.rep").history1.size() + 1);
  expectRefused({
      {"render missing.rep --out screen.png", 2},
      {"render " + replay + " --turn " + beyondTheEnd + " --out screen.png", 2},
      {"render " + replay + " --turn -1 --out screen.png", 2},
      {"render " + replay + " --turn 3x --out screen.png", 2},
      {"render " + replay + " --out screen.png --turn", 2},
      {"render " + replay + " --turn 3", 2},
      {"render " + replay + " --frame 3 --out screen.png", 2},
      {"render " + replay + " --data empty --out screen.png", 2},
      {"info " + replay + " --turn 3", 2},
      {"render " + replay + " --out no-such-folder/screen.png", 1},
  });
}

}  // namespace
