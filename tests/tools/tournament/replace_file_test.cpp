#include "tools/tournament/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/scratch_folder_fixture.h"

namespace {

using ReplaceFileTest = ScratchFolderTest;

std::size_t entriesHere() {
  const auto entries = std::filesystem::directory_iterator(".");
  return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST_F(ReplaceFileTest, PutsTheWholeTextInPlaceOfTheOldFile) {
  writeFile("report.html", "old");
  EXPECT_EQ(replaceFile("report.html", "new page"), "");
  EXPECT_EQ(readFile("report.html"), "new page");
  struct stat status {};
  ASSERT_EQ(::stat("report.html", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  EXPECT_EQ(entriesHere(), 1u);
}

// A folder cannot be replaced by a file, nor a file made in a folder that is
// not there: the path keeps what it held and no temporary file stays behind.
TEST_F(ReplaceFileTest, LeavesThePathAsItWasWhenItCannot) {
  std::filesystem::create_directory("report.html");
  writeFile("report.html/kept", "kept");
  const std::string intoFolder = replaceFile("report.html", "page");
  EXPECT_TRUE(intoFolder.starts_with("cannot replace report.html: ")) << intoFolder;
  EXPECT_EQ(readFile("report.html/kept"), "kept");
  EXPECT_EQ(entriesHere(), 1u);

  const std::string nowhere = replaceFile("missing/report.html", "page");
  EXPECT_TRUE(nowhere.starts_with("cannot create a temporary file for missing/report.html: "))
      << nowhere;
  EXPECT_EQ(entriesHere(), 1u);
}

// A FIFO, like a device, is something else than a file and stays in place.
TEST_F(ReplaceFileTest, RefusesToReplaceAFifo) {
  ASSERT_EQ(::mkfifo("report.html", 0600), 0);
  EXPECT_EQ(replaceFile("report.html", "page"),
            "cannot replace report.html: Not a regular file (a FIFO)");
  EXPECT_TRUE(std::filesystem::is_fifo("report.html"));
  EXPECT_EQ(entriesHere(), 1u);
}

}  // namespace
