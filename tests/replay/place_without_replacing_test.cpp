/*
 * Checks renameWithoutReplacing and linkWithoutReplacing against the same expectations by looping
 * over a table that holds both. Placing a file on a free name must return 0, leave the content
 * under the new name and remove the old name. Placing it on a taken name, whether a regular file
 * or a symlink that leads nowhere, must return EEXIST and leave the source, the file and the link
 * unchanged.
 */
#include "replay/place_without_replacing.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/scratch_folder_fixture.h"

namespace fs = std::filesystem;

namespace {

using PlaceWithoutReplacingTest = ScratchFolderTest;

using Place = int (*)(const std::string&, const std::string&);

// name labels each run in SCOPED_TRACE, so a failure shows which of the two functions broke.
struct PlaceCase {
  const char* name;
  Place place;
};

const PlaceCase kPlaceCases[] = {
    {"rename", renameWithoutReplacing},
    {"link", linkWithoutReplacing},
};

TEST_F(PlaceWithoutReplacingTest, MovesTheFileToAFreeName) {
  for (const PlaceCase& c : kPlaceCases) {
    SCOPED_TRACE(c.name);
    writeFile("new", "replay");
    EXPECT_EQ(c.place("new", "free"), 0);
    EXPECT_EQ(readFile("free"), "replay");
    EXPECT_FALSE(fs::exists("new"));
    // Frees the target name again so the next function in the table starts from the same empty
    // folder.
    fs::remove("free");
  }
}

// Whatever holds the name stays as it was, and so does the file to move.
TEST_F(PlaceWithoutReplacingTest, LeavesATakenNameAsItIs) {
  writeFile("old", "old replay");
  fs::create_symlink("nowhere", "dangling");
  for (const PlaceCase& c : kPlaceCases) {
    for (const char* taken : {"old", "dangling"}) {
      SCOPED_TRACE(std::string(c.name) + " onto " + taken);
      writeFile("new", "new replay");
      EXPECT_EQ(c.place("new", taken), EEXIST);
      EXPECT_EQ(readFile("new"), "new replay");
      EXPECT_EQ(readFile("old"), "old replay");
      // The link still reads "nowhere", so it was neither replaced nor retargeted.
      EXPECT_EQ(fs::read_symlink("dangling"), "nowhere");
    }
  }
}

}  // namespace
