#include <filesystem>
#include <string>

#include "engine/game_state.h"
#include "replay/replay_file.h"
#include "replay_samples.h"
#include "temp_dir_fixture.h"

namespace fs = std::filesystem;

namespace {

using ReplayWriteTest = TempDirTest;

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Every entry below the working directory, for checking that nothing was left.
std::string listing() {
  std::string entries;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    entries += entry.path().string() + '\n';
  }
  return entries;
}

TEST_F(ReplayWriteTest, FailedWritesLeaveNothingBehind) {
  struct Case {
    const char* label;
    std::string path;
    ReplayData data;
  };
  ReplayData unequal = sampleReplay("A", "B", 2);
  unequal.history2.pop_back();
  const Case cases[] = {
      {"folder missing", "missing/x.rep", sampleReplay("A", "B", 2)},
      {"target is a folder", "replay/taken.rep", sampleReplay("A", "B", 2)},
      {"name too long to read back", "replay/long.rep",
       sampleReplay(std::string(kMaxReplayNameBytes + 1, 'n'), "B", 2)},
      {"name with a zero byte", "replay/zero.rep", sampleReplay(std::string("A\0B", 3), "B", 2)},
      {"histories of different lengths", "replay/unequal.rep", unequal},
  };
  fs::create_directories("replay/taken.rep");
  const std::string before = listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(writeReplayFile(c.path, c.data), -1);
    const std::string log = takeLog();
    EXPECT_TRUE(startsWith(log, "error:")) << log;
    EXPECT_NE(log.find(c.path), std::string::npos) << log;
    EXPECT_EQ(listing(), before);
  }
}

TEST_F(ReplayWriteTest, SaveFailsWhenTheFolderNameIsTakenByAFile) {
  writeFile("replay", "not a folder");
  GameState game;
  setUpMatch(game, sampleReplay("A", "B", 2));
  EXPECT_EQ(saveReplay(game), -1);
  const std::string log = takeLog();
  EXPECT_TRUE(startsWith(log, "error:")) << log;
  EXPECT_EQ(log.find("リプレイを保存しました"), std::string::npos) << log;
  EXPECT_EQ(readFile("replay"), "not a folder");
  EXPECT_EQ(listing(), "./replay\n");
}

TEST_F(ReplayWriteTest, SaveRefusesHistoriesOfDifferentLengths) {
  GameState game;
  setUpMatch(game, sampleReplay("A", "B", 2));
  game.core.histories[1].pop_back();
  EXPECT_EQ(saveReplay(game), -1);
  EXPECT_EQ(takeLog(), "historyのサイズが合わない\n");
  EXPECT_EQ(listing(), "");
}

}  // namespace
