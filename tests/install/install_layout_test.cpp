/*
 * Checks installedDataFolder, which maps a program's path to the share/tamadrop/data folder beside
 * its bin folder, and gives nullopt when the layout does not match.
 */
#include "install/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Under any prefix, bin/PROGRAM finds share/tamadrop/data beside its bin/; a
// program in a build tree has no such folder.
TEST(InstallLayoutTest, FindsTheDataFolderBesideTheProgramsFolder) {
  ScratchFolder scratch;
  const fs::path prefix = scratch.path() / "opt" / "games";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "tamadrop" / "data");
  // A data folder right next to a program in a build tree must not be taken for the installed one.
  fs::create_directories(scratch.path() / "build" / "app" / "data");
  // This share/tamadrop has no data folder under it, and no bin folder is made beside it.
  fs::create_directories(scratch.path() / "lonely" / "share" / "tamadrop");

  // Two programs in prefix/bin find the data. A program in a build tree, one sitting directly in
  // the prefix, one under the lonely folder, and an empty path all give nullopt.
  const struct {
    fs::path executable;
    std::optional<fs::path> data;
  } cases[] = {
      {prefix / "bin" / "tamadrop", prefix / "share" / "tamadrop" / "data"},
      {prefix / "bin" / "tamadrop-replay", prefix / "share" / "tamadrop" / "data"},
      {scratch.path() / "build" / "app" / "tamadrop", std::nullopt},
      {prefix / "tamadrop", std::nullopt},
      {scratch.path() / "lonely" / "bin" / "tamadrop", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    EXPECT_EQ(installedDataFolder(c.executable), c.data);
  }
}

}  // namespace
