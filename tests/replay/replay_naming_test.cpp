/*
 * Covers how replay files are named. replayFileName masks bytes in the player names. saveReplay
 * takes the smallest free number and creates the folder on the first save, and numbers grow past
 * four digits. FreeReplayName skips any existing entry. The last test checks that masking touches
 * only the file name, while the names stored inside stay as given.
 */
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/game_state.h"
#include "replay/free_replay_name.h"
#include "replay/replay_file.h"
#include "tests/support/replay_samples.h"
#include "tests/support/scratch_folder_fixture.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

TEST(ReplayFileName, KeepsOrdinaryNamesAndMasksSlashesAndControlBytes) {
  struct Case {
    std::string name1;
    std::string name2;
    int32_t number;
    std::string expected;
  };
  // The number is zero-padded to four digits. Slashes, the zero byte, bytes below 0x20 and 0x7F
  // become '_', while space, backslash, '~' and bytes above 0x7F stay.
  const Case cases[] = {
      {"Alice", "Bob", 0, "./replay/Alice_vs_Bob_0000.rep"},
      {"", "Bob", 0, "./replay/_vs_Bob_0000.rep"},
      {"Alice", "Bob", 9999, "./replay/Alice_vs_Bob_9999.rep"},
      {"../../etc", "a/b", 12, "./replay/.._.._etc_vs_a_b_0012.rep"},
      {"a\0b"s, "\x01\x1f\x7f \\", 1, "./replay/a_b_vs____ \\_0001.rep"},
      {"\xe3\x81\x82", "\x82\xa0~", 7, "./replay/\xe3\x81\x82_vs_\x82\xa0~_0007.rep"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replayFileName(c.name1, c.name2, c.number), c.expected);
  }
}

using ReplayNamingTest = ScratchFolderTest;

TEST_F(ReplayNamingTest, TakesTheSmallestFreeNumberAndCreatesTheFolderOnce) {
  GameState game;
  setUpMatch(game, sampleReplay("Alice", "Bob", 3));
  const auto saveAndLog = [&] {
    EXPECT_EQ(saveReplay(game), 0);
    return takeLog();
  };
  // Only the first save creates the folder, so only its log has two lines.
  EXPECT_EQ(saveAndLog(),
            "replayフォルダを作成しました\n"
            "リプレイを保存しました:./replay/Alice_vs_Bob_0000.rep\n");
  EXPECT_EQ(saveAndLog(), "リプレイを保存しました:./replay/Alice_vs_Bob_0001.rep\n");
  fs::remove("replay/Alice_vs_Bob_0000.rep");
  // With 0000 removed and 0001 still present, the smallest free number is 0000 again.
  EXPECT_EQ(saveAndLog(), "リプレイを保存しました:./replay/Alice_vs_Bob_0000.rep\n");
  fs::create_directory("replay/Alice_vs_Bob_0002.rep");
  // A folder on 0002 counts as taken, so with 0000 and 0001 also taken the save lands on 0003.
  EXPECT_EQ(saveAndLog(), "リプレイを保存しました:./replay/Alice_vs_Bob_0003.rep\n");
}

TEST_F(ReplayNamingTest, GoesOnPast9999AndLeavesEveryTakenFileAlone) {
  fs::create_directory("replay");
  for (int32_t number = 0; number <= 9999; ++number) {
    // Creates empty files 0000 to 9999; close returns 0 only when creat gave a valid descriptor.
    ASSERT_EQ(::close(::creat(replayFileName("X", "Y", number).c_str(), 0644)), 0);
  }
  GameState game;
  setUpMatch(game, sampleReplay("X", "Y", 1));
  ASSERT_EQ(saveReplay(game), 0);
  EXPECT_EQ(takeLog(), "リプレイを保存しました:./replay/X_vs_Y_10000.rep\n");
  EXPECT_EQ(fs::file_size("replay/X_vs_Y_9999.rep"), 0u);
  // 6 name bytes + 256 + 6 + 1 count byte + 6 bytes for one turn = 275, while 9999 stays empty.
  EXPECT_EQ(fs::file_size("replay/X_vs_Y_10000.rep"), 275u);
}

// Files, folders and links that lead nowhere all take their name.
TEST_F(ReplayNamingTest, FreeNamesSkipWhateverExistsAndStopAfterTheNumbersTried) {
  fs::create_directories("replay/X_vs_Y_0001.rep");
  writeFile("replay/X_vs_Y_0000.rep", "");
  fs::create_symlink("nowhere", "replay/X_vs_Y_0002.rep");
  fs::create_symlink("nowhere", "replay/X_vs_Y_0004.rep");

  // Numbers 0, 1, 2 and 4 are taken, so of the five names tried the first free one is 0003.
  FreeReplayName name("X", "Y", 5);
  ASSERT_TRUE(name.found());
  EXPECT_EQ(name.path(), "./replay/X_vs_Y_0003.rep");
  name.skip();
  // After 0003 is skipped, only 0004 is left to try, and it is taken.
  EXPECT_FALSE(name.found());
}

TEST_F(ReplayNamingTest, MasksNamesInTheFileNameOnly) {
  const ReplayData saved = sampleReplay("../up", "a\tb/c", 2);
  GameState game;
  setUpMatch(game, saved);
  ASSERT_EQ(saveReplay(game), 0);

  const fs::path expected = "replay/.._up_vs_a_b_c_0000.rep";
  EXPECT_TRUE(fs::is_regular_file(expected));
  // Two entries, the replay folder and the one file, so "../up" created no folder of its own.
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator("."), {}), 2);
  ReplayData loaded;
  ASSERT_EQ(readReplayFile(expected.string(), loaded), 0);
  EXPECT_EQ(loaded.name1, "../up");
  EXPECT_EQ(loaded.name2, "a\tb/c");
}

}  // namespace
