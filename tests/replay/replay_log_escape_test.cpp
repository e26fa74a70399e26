/*
 * Checks that control bytes in player names and file paths reach the log as \xNN text on every log
 * path: save, load, failed open, a truncated file and a write into a missing folder. Each case
 * clears the log, runs its action and compares the whole logged line.
 */
#include <filesystem>
#include <functional>
#include <string>

#include "engine/game_state.h"
#include "replay/replay_file.h"
#include "tests/support/replay_samples.h"
#include "tests/support/scratch_folder_fixture.h"

namespace {

using ReplayLogEscapeTest = ScratchFolderTest;

// A terminal takes ESC [ and the C1 control CSI (C2 9B) as the start of a
// command; in log lines they show as \xNN.
TEST_F(ReplayLogEscapeTest, NamesAndPathsReachTheLogEscaped) {
  // The save case writes under ./replay, which must already exist.
  std::filesystem::create_directory("replay");
  ASSERT_EQ(writeReplayFile("e\x1b[2J.rep", sampleReplay("A", "B", 1)), 0);
  // A lone name length byte with nothing after it, so reading runs into the end of the file.
  writeFile("c\x1b[2J.rep", "\x02");
  struct Case {
    const char* name;
    std::function<void()> act;
    std::string logged;
  };
  const Case cases[] = {
      {"save",
       [] {
         GameState game;
         // The literal is split so the hex escape ends at 9B; written as one literal, the 2 would
         // be read as a further hex digit of the escape.
         setUpMatch(game, sampleReplay("\xc2\x9b"
                                       "2J",
                                       "B", 1));
         saveReplay(game);
       },
       "リプレイを保存しました:./replay/\\xc2\\x9b2J_vs_B_0000.rep\n"},
      {"load",
       [] {
         ReplayData data;
         loadReplay("e\x1b[2J.rep", data.name1, data.name2, data.nextTable, data.ojamaBytes,
                    data.history1, data.history2);
       },
       "リプレイをロードしました:e\\x1b[2J.rep\n"},
      {"missing file",
       [] {
         ReplayData data;
         readReplayFile("m\x1b[2J.rep", data);
       },
       "オープンに失敗:m\\x1b[2J.rep\n"},
      {"corrupt file",
       [] {
         ReplayData data;
         readReplayFile("c\x1b[2J.rep", data);
       },
       "error:リプレイファイルが壊れています(ファイルが途中で終わっている):c\\x1b[2J.rep\n"},
      {"write into a missing folder",
       [] { writeReplayFile("none/\x1b[2J.rep", sampleReplay("A", "B", 1)); },
       "error:リプレイを書き込めません(No such file or directory):none/\\x1b[2J.rep\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops whatever was logged before, so only the action's own lines are compared.
    takeLog();
    c.act();
    EXPECT_EQ(takeLog(), c.logged);
  }
}

}  // namespace
