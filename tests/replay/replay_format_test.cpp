/*
 * Pins the replay byte format. One test compares a saved two-turn match byte for byte. The other
 * saves matches of several turn counts and name lengths, checks where the turn count sits and how
 * it is stored, and loads each file back to compare it with what was saved.
 */
#include <string>

#include "engine/game_state.h"
#include "replay/replay_file.h"
#include "tests/support/replay_samples.h"
#include "tests/support/scratch_folder_fixture.h"

using namespace std::string_literals;

namespace {

using ReplayFormatTest = ScratchFolderTest;

TEST_F(ReplayFormatTest, TwoTurnsBetweenAAndBGiveTheDocumentedBytes) {
  GameState game;
  setControlName(game.controls[0], "A");
  setControlName(game.controls[1], "B");
  game.core.nextTable = patternedTable();
  game.core.histories[0] = {{1, 3, 0}, {0, 3, 0}};
  game.core.histories[1] = {{1, 6, 3}, {1, 1, 1}};
  ASSERT_EQ(saveReplay(game), 0);

  // Each name is a length byte that counts the name plus its terminating zero, then those bytes:
  // "A" gives 02 41 00.
  std::string expected = "\x02"s + "A\0"s + "\x02"s + "B\0"s;
  for (const Pair& pair : patternedTable().pairs) {
    expected += static_cast<char>(pair.axisColour);
    expected += static_cast<char>(pair.childColour);
  }
  // The six ojama bytes, then the turn count 2 in one byte.
  expected += "\x01\x02\x03\x04\x05\x06"s + "\x02"s;
  // Each turn holds player 1's action followed by player 2's, three bytes each.
  expected += "\x01\x03\x00\x01\x06\x03"s + "\x00\x03\x00\x01\x01\x01"s;
  const std::string bytes = readFile("replay/A_vs_B_0000.rep");
  // 6 name bytes + 256 table bytes + 6 ojama bytes + 1 count byte + 12 turn bytes = 281.
  EXPECT_EQ(bytes.size(), 281u);
  EXPECT_EQ(bytes, expected);
}

TEST_F(ReplayFormatTest, SavedMatchesLoadBackUnchanged) {
  struct Case {
    std::string name1;
    std::string name2;
    std::size_t turns;
    std::string countBytes;  // as stored after the OjamaTable
  };
  // A count below 128 takes one byte. From 128 on, an 0x80 marker comes first, followed by the
  // count as four little-endian bytes: 300 = 0x012C gives 80 2C 01 00 00.
  const Case cases[] = {
      {"Alice", "Bob", 0, "\x00"s},
      {"", "Bob", 1, "\x01"s},
      {std::string(kNameCapacity, 'n'), "\xe3\x81\x82\x82\xa0", 127, "\x7f"s},
      {"P", "Q", 128, "\x80\x80\x00\x00\x00"s},
      {"R", "S", 300, "\x80\x2c\x01\x00\x00"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.turns) + " turns");
    const ReplayData saved = sampleReplay(c.name1, c.name2, c.turns);
    GameState game;
    setUpMatch(game, saved);
    ASSERT_EQ(saveReplay(game), 0);

    const std::string path = replayFileName(c.name1, c.name2, 0);
    const std::string bytes = readFile(path);
    // For "Alice" and "Bob" this is 1+5+1+1+3+1+256+6 = 274, so a game of 0 turns is 275 bytes
    // long.
    const std::size_t countAt = 1 + c.name1.size() + 1 + 1 + c.name2.size() + 1 + 256 + 6;
    EXPECT_EQ(bytes.substr(countAt, c.countBytes.size()), c.countBytes);
    EXPECT_EQ(bytes.size(), countAt + c.countBytes.size() + 6 * c.turns);

    ReplayData loaded;
    ASSERT_EQ(loadReplay(path, loaded.name1, loaded.name2, loaded.nextTable, loaded.ojamaBytes,
                         loaded.history1, loaded.history2),
              0);
    EXPECT_EQ(loaded, saved);
  }
}

}  // namespace
