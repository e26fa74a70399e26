#include "base/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/working_directory.h"

namespace fs = std::filesystem;

namespace {

class StagedFileTest : public ::testing::Test {
 protected:
  // Puts `text` at `path` as a StagedFile that replaces it; the failure, if any.
  static std::optional<StagedFile::Failure> replace(const std::string& path,
                                                    const std::string& text) {
    StagedFile file(path);
    file.write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    file.replaceDestination();
    return file.failure();
  }

  // Every entry of the working directory, links not followed.
  static std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  ScratchFolder folder_;
  WorkingDirectory workingDirectory_{folder_.path()};
};

TEST_F(StagedFileTest, ReplacesTheDestinationWithTheWholeText) {
  writeFile("out.bin", "old");
  EXPECT_EQ(replace("out.bin", "new bytes"), std::nullopt);
  EXPECT_EQ(readFile("out.bin"), "new bytes");
  EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
}

// A disk that fills up while the file is written: the destination keeps its
// old bytes and no temporary file stays.
TEST_F(StagedFileTest, AFullDiskLeavesTheOldFileAsItWas) {
  const std::string old(3000, 'o');
  writeFile("out.bin", old);
  std::optional<StagedFile::Failure> failure;
  {
    const FileSizeLimit full(1024);
    failure = replace("out.bin", std::string(4096, 'n'));
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->step, StagedFile::Step::Write);
  EXPECT_EQ(failure->reason, std::strerror(EFBIG));
  EXPECT_EQ(readFile("out.bin"), old);
  EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});
}

// What is not a regular file is never replaced, nor written through a link,
// and the reason names what it is.
TEST_F(StagedFileTest, RefusesADestinationThatIsNotARegularFile) {
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  fs::create_directory("folder");
  writeFile("folder/kept", "kept");
  fs::create_symlink("fifo", "link-to-fifo");
  const struct {
    const char* path;
    std::string reason;
  } cases[] = {
      {"fifo", "Not a regular file (a FIFO)"},
      {"folder", std::strerror(EISDIR)},
      {"link-to-fifo", "Not a regular file (a FIFO)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<StagedFile::Failure> failure = replace(c.path, "bytes");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, StagedFile::Step::Place);
    EXPECT_EQ(failure->reason, c.reason);
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("fifo")));
  EXPECT_EQ(fs::read_symlink("link-to-fifo"), "fifo");
  EXPECT_EQ(readFile("folder/kept"), "kept");
  EXPECT_EQ(entries(), (std::vector<std::string>{"fifo", "folder", "link-to-fifo"}));
}

// Whatever was planted at the temporary file's first name, a link to another
// file included, is neither followed nor replaced: the next name is taken.
TEST_F(StagedFileTest, TheTemporaryFileIsAlwaysANewOne) {
  writeFile("other", "kept");
  const std::string firstName = "out.bin.tmp" + std::to_string(::getpid());
  fs::create_symlink("other", firstName);
  EXPECT_EQ(replace("out.bin", "new"), std::nullopt);
  EXPECT_EQ(readFile("out.bin"), "new");
  EXPECT_EQ(readFile("other"), "kept");
  EXPECT_EQ(fs::read_symlink(firstName), "other");
  EXPECT_EQ(entries(), (std::vector<std::string>{"other", "out.bin", firstName}));
}

}  // namespace
