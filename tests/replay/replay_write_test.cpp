/*
 * Checks that writeReplayFile and saveReplay leave the disk as they found it when they refuse. The
 * cases are bad data, a missing or taken target, a FIFO at the path and a file named replay. Each
 * failure logs an error line, and the folder listing must not change. A symlink planted at the
 * temporary file's name must stay as it is while the write still succeeds under another temporary
 * name.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/game_state.h"
#include "replay/replay_file.h"
#include "tests/support/replay_samples.h"
#include "tests/support/scratch_folder_fixture.h"

namespace fs = std::filesystem;

namespace {

using ReplayWriteTest = ScratchFolderTest;

// compare returns 0 only when the first prefix.size() characters match, so a text shorter than the
// prefix compares unequal.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Every entry below the working directory, for checking that nothing was left.
std::string listing() {
  // Each path starts with "./" because the walk starts at "."; an empty folder gives an empty
  // string.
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
  // Leaves history1 with two actions and history2 with one.
  unequal.history2.pop_back();
  ReplayData zeroTable = sampleReplay("A", "B", 2);
  // The table of a default ReplayData, zeros as the case label says.
  zeroTable.nextTable = ReplayData{}.nextTable;
  ReplayData colourFive = sampleReplay("A", "B", 2);
  colourFive.nextTable[NextTable::kSize - 1].childColour = 5;
  ReplayData ojamaZero = sampleReplay("A", "B", 2);
  ojamaZero.ojamaBytes[5] = 0;
  ReplayData ojamaSeven = sampleReplay("A", "B", 2);
  ojamaSeven.ojamaBytes[0] = 7;
  // The listing taken before the loop must match after every case, so no refused write leaves a
  // temporary file behind.
  const Case cases[] = {
      {"folder missing", "missing/x.rep", sampleReplay("A", "B", 2)},
      {"target is a folder", "replay/taken.rep", sampleReplay("A", "B", 2)},
      {"name too long to read back", "replay/long.rep",
       sampleReplay(std::string(kMaxReplayNameBytes + 1, 'n'), "B", 2)},
      {"name with a zero byte", "replay/zero.rep", sampleReplay(std::string("A\0B", 3), "B", 2)},
      {"histories of different lengths", "replay/unequal.rep", unequal},
      {"a NextTable of zeros", "replay/zeros.rep", zeroTable},
      {"colour 5 in the last pair", "replay/colour.rep", colourFive},
      {"ojama column 0", "replay/ojama0.rep", ojamaZero},
      {"ojama column 7", "replay/ojama7.rep", ojamaSeven},
  };
  // Created after the data cases but before the listing, so the folder is part of the expected
  // state and provides the "target is a folder" case.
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

// Whatever was planted at the temporary file's name, a link to another file
// included, is neither followed nor replaced; the replay is written under
// another temporary name.
TEST_F(ReplayWriteTest, TheTemporaryFileIsAlwaysANewOne) {
  writeFile("other.rep", "kept");
  // The temporary name is the path plus ".tmp" and the process id, so the link sits exactly where
  // the writer puts its temporary file.
  const std::string temporary = "x.rep.tmp" + std::to_string(::getpid());
  fs::create_symlink("other.rep", temporary);
  EXPECT_EQ(writeReplayFile("x.rep", sampleReplay("A", "B", 2)), 0) << takeLog();
  EXPECT_EQ(readFile("other.rep"), "kept");
  // The link still points at other.rep, and other.rep still holds "kept", so the write neither
  // went through the link nor replaced it.
  EXPECT_EQ(fs::read_symlink(temporary), "other.rep");
  ReplayData written;
  EXPECT_EQ(readReplayFile("x.rep", written), 0);
  EXPECT_EQ(written, sampleReplay("A", "B", 2));
}

// A FIFO or a device at the path is not a file to replace.
TEST_F(ReplayWriteTest, LeavesWhatIsNotARegularFileInPlace) {
  ASSERT_EQ(::mkfifo("fifo.rep", 0600), 0);
  EXPECT_EQ(writeReplayFile("fifo.rep", sampleReplay("A", "B", 2)), -1);
  EXPECT_EQ(takeLog(), "error:リプレイを書き込めません(Not a regular file (a FIFO)):fifo.rep\n");
  // symlink_status looks at the entry itself, so this checks that fifo.rep is still the FIFO.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("fifo.rep")));
  // Only the FIFO is listed, so no temporary file remains.
  EXPECT_EQ(listing(), "./fifo.rep\n");
}

TEST_F(ReplayWriteTest, SaveFailsWhenTheFolderNameIsTakenByAFile) {
  writeFile("replay", "not a folder");
  GameState game;
  setUpMatch(game, sampleReplay("A", "B", 2));
  EXPECT_EQ(saveReplay(game), -1);
  const std::string log = takeLog();
  EXPECT_TRUE(startsWith(log, "error:")) << log;
  EXPECT_EQ(log.find("リプレイを保存しました"), std::string::npos) << log;
  // The file named replay keeps its content, and nothing else is created beside it.
  EXPECT_EQ(readFile("replay"), "not a folder");
  EXPECT_EQ(listing(), "./replay\n");
}

TEST_F(ReplayWriteTest, SaveRefusesHistoriesOfDifferentLengths) {
  GameState game;
  setUpMatch(game, sampleReplay("A", "B", 2));
  game.core.histories[1].pop_back();
  EXPECT_EQ(saveReplay(game), -1);
  EXPECT_EQ(takeLog(), "historyのサイズが合わない\n");
  // An empty listing means the length check failed before the replay folder was created.
  EXPECT_EQ(listing(), "");
}

}  // namespace
