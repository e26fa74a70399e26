// What `tamadrop-replay render` leaves at its output path when it cannot
// write there: whatever was there before, untouched.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/file_size_limit.h"
#include "tests/tools/replay/render_tool_fixture.h"

namespace {

using RenderOutputTest = RenderToolTest;

struct Output {
  std::string option;
  std::string path;
  std::string turns;
};

const Output kOutputs[] = {
    {"--out", "screen.png", "--turn 3"},
    {"--animate", "match.webp", "--to 3"},
};

// Whether a file whose name starts with `path` stayed beside it.
bool temporaryFileBeside(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name != path && name.starts_with(path)) return true;
  }
  return false;
}

// A disk that fills up while the picture is written (far smaller than
// either picture): the old file keeps every byte.
TEST_F(RenderOutputTest, AFullDiskLeavesTheOldOutputAsItWas) {
  const std::string old(5000, 'o');
  for (const Output& output : kOutputs) {
    SCOPED_TRACE(output.option);
    writeFile(output.path, old);
    ToolRun failed;
    {
      const FileSizeLimit full(16 << 10);
      failed = run("render " + goldenPath("OldAI_vs_random_7.rep") + " " + output.turns + " " +
                   output.option + " " + output.path);
    }
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "tamadrop-replay: cannot write " + output.path + ": File too large\n");
    EXPECT_TRUE(readFile(output.path) == old) << "the old file changed";
    EXPECT_FALSE(temporaryFileBeside(output.path));
  }
}

// A FIFO (or a device) at the output path is refused, without waiting for a
// reader, and stays where it is.
TEST_F(RenderOutputTest, AFifoAtTheOutputPathStaysInPlace) {
  for (const Output& output : kOutputs) {
    SCOPED_TRACE(output.option);
    ASSERT_EQ(::mkfifo(output.path.c_str(), 0600), 0);
    ChildProcess render(
        {TAMADROP_REPLAY_TOOL, "render", (kGoldenDir / "OldAI_vs_random_7.rep").string(),
         output.option, output.path},
        "out.txt", "err.txt");
    EXPECT_EQ(render.finish(std::chrono::seconds(60)), 1);
    EXPECT_EQ(readFile("err.txt"),
              "tamadrop-replay: cannot write " + output.path + ": Not a regular file (a FIFO)\n");
    EXPECT_TRUE(std::filesystem::is_fifo(output.path));
  }
}

}  // namespace
