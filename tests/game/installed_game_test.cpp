/*
 * Checks useInstalledFolders, which takes the executable's path and a PlayerEnvironment and sets
 * the asset data folder and the working directory, logging both. A game under prefix/bin reads
 * prefix/share/tamadrop/data and moves into the player's folder plus "tamadrop". A game under a
 * build tree keeps its start folder, reads the relative "data" and logs nothing. When the player's
 * folder is unusable, the game stays in its start folder and logs exactly one error line before
 * the save folder. The fixture's prefix holds an escape sequence, which the log shows escaped.
 */
#include "game/installed_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "shell/asset_table.h"
#include "tests/support/fresh_program_globals.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/working_directory.h"

namespace {

namespace fs = std::filesystem;

// Fills the second PlayerEnvironment value where a case leaves it out.
constexpr std::nullopt_t kUnset = std::nullopt;

// A game unpacked under a prefix whose name needs escaping in the log,
// started from a folder of its own.
class InstalledGameTest : public ::testing::Test {
 protected:
  // Creates the folder and returns it, so const path members can be made on the spot.
  static fs::path made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
  }

  FreshProgramGlobals globals;
  ScratchFolder scratch;
  // Members are built in the order declared, so scratch exists before prefix and the folders under
  // it. The name holds a raw ESC byte.
  const fs::path prefix = scratch.path() / "pre\x1b[2Jfix";
  const fs::path installedData = made(prefix / "share" / "tamadrop" / "data");
  const fs::path startFolder = made(scratch.path() / "start");
  WorkingDirectory started{startFolder};
  LogCapture log;
};

std::string escapedPrefix(const fs::path& scratch) {
  // The log's form of the prefix, with the ESC byte written as the four characters \x1b.
  return scratch.string() + "/pre\\x1b[2Jfix";
}

TEST_F(InstalledGameTest, ReadsTheInstalledArtworkAndMovesIntoThePlayersFolder) {
  const fs::path dataHome = scratch.path() / "data home";

  useInstalledFolders(prefix / "bin" / "tamadrop", {dataHome.string(), "/nonexistent"});

  EXPECT_EQ(fs::current_path(), dataHome / "tamadrop");
  EXPECT_EQ(assetTable().dataFolder, installedData.string());
  EXPECT_EQ(log.text(), "データフォルダ:" + escapedPrefix(scratch.path()) +
                            "/share/tamadrop/data\n保存フォルダ:" + dataHome.string() +
                            "/tamadrop\n");
}

TEST_F(InstalledGameTest, AGameInTheBuildTreeKeepsItsFolderAndReadsDotData) {
  const fs::path dataHome = scratch.path() / "data home";

  useInstalledFolders(scratch.path() / "build" / "app" / "tamadrop", {dataHome.string(), kUnset});

  EXPECT_EQ(fs::current_path(), startFolder);
  EXPECT_EQ(assetTable().dataFolder, "data");
  EXPECT_EQ(log.text(), "");
  // Not even the player's data home is created for a game in the build tree.
  EXPECT_FALSE(fs::exists(dataHome));
}

// Without a usable folder of the player's the game still starts, saving
// where it was started.
TEST_F(InstalledGameTest, StaysInTheStartFolderWhenThePlayersFolderCannotBeUsed) {
  // A plain file at that path, so it cannot serve as a folder.
  std::ofstream(scratch.path() / "file") << "not a folder";
  const struct {
    const char* name;
    PlayerEnvironment environment;
  } cases[] = {
      {"no absolute folder", {"relative", kUnset}},
      {"a file in the way", {(scratch.path() / "file").string(), kUnset}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture caseLog;

    useInstalledFolders(prefix / "bin" / "tamadrop", c.environment);

    EXPECT_EQ(fs::current_path(), startFolder);
    EXPECT_EQ(assetTable().dataFolder, installedData.string());
    const std::string text = caseLog.text();
    const std::string savedIn = "保存フォルダ:" + startFolder.string() + "\n";
    // Checked first so that substr below cannot start past the end of a short log.
    ASSERT_GE(text.size(), savedIn.size()) << text;
    EXPECT_EQ(text.substr(text.size() - savedIn.size()), savedIn);
    const std::size_t error = text.find("\nerror:");
    EXPECT_NE(error, std::string::npos) << text;
    // Searching again from two characters past the newline skips the error line just found, so a
    // second hit means a second error line; matching "\nerror:" also requires that the error line
    // not be the first.
    EXPECT_EQ(text.find("error:", error + 2), std::string::npos) << "one error line: " << text;
  }
}

}  // namespace
