/*
 * Tests two functions. playerFolder picks the player's data folder from the XDG_DATA_HOME and HOME
 * values passed to it. makePrivateFolders creates every missing folder of a path with owner-only
 * permissions, keeps existing folders as they are, and on failure returns false with an error that
 * names the blocking path.
 */
#include "install/player_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::nullopt_t kUnset = std::nullopt;

TEST(PlayerFolderTest, ComesFromAnAbsoluteXdgDataHomeElseFromAnAbsoluteHome) {
  // XDG_DATA_HOME wins only when it is absolute, with a trailing slash dropped. Otherwise an
  // absolute HOME gives HOME/.local/share/tamadrop. Empty, relative and "~" values count as
  // unusable, and with neither usable the result is nullopt.
  const struct {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::optional<fs::path> folder;
  } cases[] = {
      {"/srv/data", "/home/pat", "/srv/data/tamadrop"},
      {"/srv/data/", "/home/pat", "/srv/data/tamadrop"},
      {kUnset, "/home/pat", "/home/pat/.local/share/tamadrop"},
      {"", "/home/pat", "/home/pat/.local/share/tamadrop"},
      {"relative/data", "/home/pat", "/home/pat/.local/share/tamadrop"},
      {"~/data", "/home/pat", "/home/pat/.local/share/tamadrop"},
      {"/srv/data", kUnset, "/srv/data/tamadrop"},
      {kUnset, kUnset, kUnset},
      {"relative/data", kUnset, kUnset},
      {kUnset, "", kUnset},
      {kUnset, "home/pat", kUnset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME=" + c.xdgDataHome.value_or("(unset)") +
                 " HOME=" + c.home.value_or("(unset)"));
    EXPECT_EQ(playerFolder({c.xdgDataHome, c.home}), c.folder);
  }
}

mode_t modeOf(const fs::path& folder) {
  struct stat status {};
  EXPECT_EQ(::stat(folder.c_str(), &status), 0) << folder;
  // Masking with 07777 drops the file type bits and keeps the permission, setuid, setgid and
  // sticky bits, so the result compares directly with 0755 or 0700.
  return status.st_mode & 07777;
}

TEST(MakePrivateFoldersTest, MakesTheMissingFoldersForTheOwnerOnlyAndLeavesTheOthers) {
  ScratchFolder scratch;
  const fs::path existing = scratch.path() / "home";
  fs::create_directory(existing);
  // Setting 0755 explicitly makes the check on the existing folder independent of the umask.
  fs::permissions(existing, fs::perms(0755));
  const fs::path folder = existing / ".local" / "share" / "tamadrop";

  std::string error;
  ASSERT_TRUE(makePrivateFolders(folder, error)) << error;

  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(modeOf(existing), 0755u);
  for (const fs::path& made : {existing / ".local", existing / ".local" / "share", folder}) {
    // Each folder the call created, not just the last one, must be owner-only.
    EXPECT_EQ(modeOf(made), 0700u) << made;
  }
  // A second call on a folder that already exists still succeeds.
  EXPECT_TRUE(makePrivateFolders(folder, error)) << "a second start finds it made";
}

TEST(MakePrivateFoldersTest, FailsWhenAFileIsInTheWay) {
  ScratchFolder scratch;
  std::ofstream(scratch.path() / "file") << "not a folder";
  // In the first case the file is the target itself; in the second it stands in the middle of the
  // path.
  for (const fs::path& folder : {scratch.path() / "file", scratch.path() / "file" / "tamadrop"}) {
    SCOPED_TRACE(folder);
    std::string error;
    EXPECT_FALSE(makePrivateFolders(folder, error));
    // The error must name the file's path, whichever of the two cases failed.
    EXPECT_NE(error.find((scratch.path() / "file").string()), std::string::npos) << error;
  }
}

}  // namespace
