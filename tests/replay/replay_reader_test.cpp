#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "tests/support/replay_samples.h"
#include "tests/support/scratch_folder_fixture.h"

using namespace std::string_literals;

namespace {

// The outputs of loadReplay, filled with values no file in these tests holds.
struct LoadTargets {
  std::string name1 = "kept 1";
  std::string name2 = "kept 2";
  NextTable table = patternedTable();
  std::array<int8_t, kOjamaTableSize> ojamaBytes{9, 9, 9, 9, 9, 9};
  History history1{{7, 7, 7}};
  History history2{{8, 8, 8}};

  int32_t load(const std::string& path) {
    return loadReplay(path, name1, name2, table, ojamaBytes, history1, history2);
  }
  bool operator==(const LoadTargets&) const = default;
};

class ReplayReaderTest : public ScratchFolderTest {
 protected:
  // Loads the bytes as a file and expects a logged refusal that touches nothing.
  void expectRejected(const std::string& bytes) {
    writeFile("bad.rep", bytes);
    LoadTargets targets;
    EXPECT_EQ(targets.load("bad.rep"), -1);
    EXPECT_EQ(targets, LoadTargets{});
    const std::string log = takeLog();
    EXPECT_EQ(log.rfind("error:", 0), 0u) << log;
    EXPECT_NE(log.find("bad.rep"), std::string::npos) << log;
  }

  static std::string encoded(const ReplayData& data) {
    const std::vector<uint8_t> bytes = encodeReplay(data);
    return {bytes.begin(), bytes.end()};
  }
};

TEST_F(ReplayReaderTest, RejectsEveryTruncation) {
  for (const std::size_t turns : {2, 128}) {
    const std::string good = encoded(sampleReplay("A", "B", turns));
    for (std::size_t length = 0; length < good.size(); ++length) {
      SCOPED_TRACE(std::to_string(turns) + " turns cut to " + std::to_string(length));
      expectRejected(good.substr(0, length));
    }
  }
}

TEST_F(ReplayReaderTest, RejectsForeignBytes) {
  const std::string good = encoded(sampleReplay("A", "B", 2));
  const std::size_t countAt = 6 + 256 + 6;
  const auto patched = [&](std::size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  const auto withCount = [&](const std::string& count) {
    return good.substr(0, countAt) + count + good.substr(countAt + 1);
  };
  const std::string cases[] = {
      patched(0, '\x00'),                  // first name length 0
      patched(0, '\x80'),                  // first name length 128
      patched(0, '\xff'),                  // first name length 255
      patched(3, '\x00'),                  // second name length 0
      patched(3, '\x90'),                  // second name length 144
      patched(countAt, '\x03'),            // 3 turns announced, 2 present
      patched(countAt, '\x81'),            // neither a count nor the extended marker
      patched(countAt, '\xff'),            // likewise
      withCount("\x80\x03\x00\x00\x00"s),  // extended count beyond the records
      withCount("\x80\xff\xff\xff\xff"s),  // extended count far beyond the file
      patched(6, '\x00'),                  // axis colour 0 in the first pair
      patched(7, '\x05'),                  // child colour 5 in the first pair
      patched(6 + 255, '\xff'),            // child colour -1 in the last pair
      patched(6 + 256, '\x00'),            // ojama column 0
      patched(6 + 256 + 5, '\x07'),        // ojama column 7
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes.substr(0, countAt + 5)));
    expectRejected(bytes);
  }
}

TEST_F(ReplayReaderTest, UnreadablePathsLeaveTheOutputsUnchanged) {
  LoadTargets targets;
  EXPECT_EQ(targets.load("no/such.rep"), -1);
  EXPECT_EQ(takeLog(), "オープンに失敗:no/such.rep\n");
  EXPECT_EQ(targets, LoadTargets{});
}

// A folder or a device is refused before a byte is read from it: a device
// such as /dev/zero never ends.
TEST_F(ReplayReaderTest, RefusesWhatIsNotARegularFile) {
  for (const char* path : {".", "/dev/null"}) {
    SCOPED_TRACE(path);
    LoadTargets targets;
    EXPECT_EQ(targets.load(path), -1);
    EXPECT_EQ(takeLog(), "error:リプレイを読み込めません(通常のファイルではない):"s + path + "\n");
    EXPECT_EQ(targets, LoadTargets{});
  }
}

// The longest replay the reader takes: both names as long as they may be
// and as many turns as fit in kMaxReplayFileBytes. One byte more is refused
// before the file is read, even though the bytes after the last turn would
// not matter.
TEST_F(ReplayReaderTest, ReadsTheLargestReplayAndRefusesAByteMore) {
  const std::size_t names = 2 * (kMaxReplayNameBytes + 2);
  const std::size_t header = names + 2 * NextTable::kSize + kOjamaTableSize + 5;
  const std::size_t turns = (kMaxReplayFileBytes - header) / 6;
  const ReplayData longest = sampleReplay(std::string(kMaxReplayNameBytes, 'a'),
                                          std::string(kMaxReplayNameBytes, 'b'), turns);
  ASSERT_EQ(writeReplayFile("longest.rep", longest), 0);
  ASSERT_GT(std::filesystem::file_size("longest.rep") + 6, kMaxReplayFileBytes);
  ReplayData loaded;
  ASSERT_EQ(readReplayFile("longest.rep", loaded), 0) << takeLog();
  EXPECT_TRUE(loaded == longest);

  std::filesystem::resize_file("longest.rep", kMaxReplayFileBytes + 1);
  EXPECT_EQ(readReplayFile("longest.rep", loaded), -1);
  EXPECT_EQ(takeLog(), "error:リプレイを読み込めません(" + std::to_string(kMaxReplayFileBytes) +
                           "バイトを超えている):longest.rep\n");
}

// The rules give every Action a meaning (an off-grid column loses its Zeru,
// a flag other than 1 places nothing), so no Action byte makes a file foreign.
TEST_F(ReplayReaderTest, TakesActionsOfAnyBytesAsStored) {
  ReplayData stored = sampleReplay("A", "B", 0);
  stored.history1 = {{127, -128, 99}, {1, 0, -1}, {1, 7, 4}};
  stored.history2 = {{-128, 127, -128}, {2, 3, 1}, {0, -6, 0}};
  writeFile("odd.rep", encoded(stored));
  ReplayData loaded;
  ASSERT_EQ(readReplayFile("odd.rep", loaded), 0) << takeLog();
  EXPECT_EQ(loaded, stored);
}

TEST_F(ReplayReaderTest, ReadsTheExtendedCountForAnyNumberOfTurns) {
  const std::string good = encoded(sampleReplay("A", "B", 2));
  const std::size_t countAt = 6 + 256 + 6;
  writeFile("wide.rep",
            good.substr(0, countAt) + "\x80\x02\x00\x00\x00"s + good.substr(countAt + 1));
  LoadTargets targets;
  ASSERT_EQ(targets.load("wide.rep"), 0);
  EXPECT_EQ(targets.history1, sampleReplay("A", "B", 2).history1);
  EXPECT_EQ(takeLog(), "リプレイをロードしました:wide.rep\n");
}

}  // namespace
