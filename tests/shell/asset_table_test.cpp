/*
 * Checks loadAssets, releaseMatchImages and AssetMedia against FileLogKit, a kit that logs each
 * load and release by file name and numbers its handles from 1 in call order. kLoadsOfOneMatch is
 * the full load order for one match. The tests compare the log with it directly, with its paths
 * moved to an installed data folder, or with it repeated once per GameState. Because handles never
 * repeat, comparing a saved copy of the table with the reloaded table shows which members were
 * loaded again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/headless_kit.h"
#include "shell/asset_media.h"
#include "shell/asset_table.h"
#include "tests/support/fresh_program_globals.h"

namespace {

// Records every load and release and hands out handles from 1 up as if
// every file existed, so the order of the loads shows in the handles.
class FileLogKit : public HeadlessKit {
 public:
  int32_t loadImage(const std::string& path) override {
    loads.push_back("image " + path);
    return name(path);
  }
  // Logs the sheet's path, cell count, grid and cell size, then gives each cell its own handle
  // named path#index; for example, cell 3 of data/zeru.png is named data/zeru.png#3.
  int32_t loadImageCells(const std::string& path, int32_t count, int32_t across, int32_t down,
                         int32_t cellWidth, int32_t cellHeight, int32_t* handles) override {
    loads.push_back("cells " + path + " " + std::to_string(count) + " " + std::to_string(across) +
                    "x" + std::to_string(down) + " " + std::to_string(cellWidth) + "x" +
                    std::to_string(cellHeight));
    for (int32_t i = 0; i < count; ++i) handles[i] = name(path + "#" + std::to_string(i));
    return 0;
  }
  int32_t loadSound(const std::string& path) override {
    loads.push_back("sound " + path);
    return name(path);
  }
  // names.at throws std::out_of_range for a handle this kit never handed out, so releasing an
  // unknown handle fails the test.
  void releaseImage(int32_t handle) override { released.push_back(names.at(handle)); }

  std::vector<std::string> loads;
  std::vector<std::string> released;
  std::map<int32_t, std::string> names;

 private:
  // Handles only grow; over kLoadsOfOneMatch, back gets 1, frame 2, the ojama cells 3 to 9, the
  // zeru cells 10 to 16, win 17, lose 18 and the eight sounds 19 to 26.
  int32_t name(const std::string& asset) {
    names[nextHandle] = asset;
    return nextHandle++;
  }
  int32_t nextHandle = 1;
};

// All images come before all sounds; both sheets are cut into 7 cells in a single row, 24x24 for
// ojama and 30x30 for zeru.
const std::vector<std::string> kLoadsOfOneMatch = {
    "image data/back.png",
    "image data/frame.png",
    "cells data/ojama.png 7 7x1 24x24",
    "cells data/zeru.png 7 7x1 30x30",
    "image data/win.png",
    "image data/lose.png",
    "sound data/move.wav",
    "sound data/rotate.wav",
    "sound data/notice.wav",
    "sound data/drop.wav",
    "sound data/match.wav",
    "sound data/win.wav",
    "sound data/lose.wav",
    "sound data/draw.wav",
};

class AssetTableTest : public ::testing::Test {
 protected:
  // Throws rather than returning an empty name when the handle was never handed out.
  std::string nameOf(int32_t handle) const { return kit.names.at(handle); }

  FileLogKit kit;
  FreshProgramGlobals globals{&kit};
};

TEST_F(AssetTableTest, LoadsEveryFileInOrderIntoItsMember) {
  AssetTable table;
  loadAssets(table);

  EXPECT_EQ(kit.loads, kLoadsOfOneMatch);
  EXPECT_TRUE(kit.released.empty());
  EXPECT_EQ(nameOf(table.backImage), "data/back.png");
  EXPECT_EQ(nameOf(table.frameImage), "data/frame.png");
  EXPECT_EQ(nameOf(table.winImage), "data/win.png");
  EXPECT_EQ(nameOf(table.loseImage), "data/lose.png");
  for (int32_t i = 0; i < kSheetCells; ++i) {
    EXPECT_EQ(nameOf(table.ojamaIcons[i]), "data/ojama.png#" + std::to_string(i));
    EXPECT_EQ(nameOf(table.zeruCells[i]), "data/zeru.png#" + std::to_string(i));
  }
  // Sheet slots from kSheetCells up to kSheetSlots are never filled and stay 0.
  for (int32_t i = kSheetCells; i < kSheetSlots; ++i) {
    EXPECT_EQ(table.ojamaIcons[i], 0);
    EXPECT_EQ(table.zeruCells[i], 0);
  }
}

// An installed game reads every file from its installed data folder.
TEST_F(AssetTableTest, ReadsEveryFileFromItsDataFolder) {
  AssetTable table;
  table.dataFolder = "/opt/games/share/tamadrop/data";
  loadAssets(table);

  std::vector<std::string> expected = kLoadsOfOneMatch;
  for (std::string& load : expected) {
    // " data/" is 6 characters including its leading space, so "image data/back.png" becomes
    // "image /opt/games/share/tamadrop/data/back.png".
    load.replace(load.find(" data/"), 6, " /opt/games/share/tamadrop/data/");
  }
  EXPECT_EQ(kit.loads, expected);
}

TEST_F(AssetTableTest, EverySoundPlaysItsOwnFile) {
  AssetMedia media;
  media.loadMatchAssets();
  const std::pair<Sound, std::string> cases[] = {
      {Sound::Move, "data/move.wav"},     {Sound::Rotate, "data/rotate.wav"},
      {Sound::Notice, "data/notice.wav"}, {Sound::Drop, "data/drop.wav"},
      {Sound::Match, "data/match.wav"},   {Sound::Win, "data/win.wav"},
      {Sound::Lose, "data/lose.wav"},     {Sound::Draw, "data/draw.wav"},
  };
  // Each play must make exactly one Sound call, and nameOf maps its handle back to the file loaded
  // for that sound, so two sounds sharing a handle would fail.
  for (const auto& [sound, file] : cases) {
    kit.clearCalls();
    media.playSound(sound);
    ASSERT_EQ(kit.calls().size(), 1u) << file;
    EXPECT_EQ(kit.calls()[0].kind, CallKind::Sound) << file;
    EXPECT_EQ(nameOf(kit.calls()[0].handle), file);
  }
}

// Frame, win and lose stay loaded between matches, so loading them again
// frees the previous copies; the back image and the sheets were already
// freed when the previous match was left.
TEST_F(AssetTableTest, ReloadingFreesOnlyTheImagesNoSceneFrees) {
  AssetTable table;
  loadAssets(table);
  // Keeps the first load's handles; since handles are never reused, each EXPECT_NE below shows
  // that member was loaded again.
  const AssetTable first = table;
  releaseMatchImages(table);
  // Drops the releases made by releaseMatchImages, so only the frees done by the second load
  // remain.
  kit.released.clear();

  loadAssets(table);

  EXPECT_EQ(kit.released,
            (std::vector<std::string>{"data/frame.png", "data/win.png", "data/lose.png"}));
  EXPECT_NE(table.frameImage, first.frameImage);
  EXPECT_NE(table.zeruCells[0], first.zeruCells[0]);
  EXPECT_NE(table.drawSound, first.drawSound);
}

TEST_F(AssetTableTest, LeavingAMatchFreesTheBackImageAndBothSheets) {
  AssetTable table;
  loadAssets(table);
  const AssetTable loaded = table;

  releaseMatchImages(table);

  std::vector<std::string> expected = {"data/back.png"};
  for (int32_t i = 0; i < kSheetCells; ++i)
    expected.push_back("data/ojama.png#" + std::to_string(i));
  for (int32_t i = 0; i < kSheetCells; ++i)
    expected.push_back("data/zeru.png#" + std::to_string(i));
  EXPECT_EQ(kit.released, expected);
  // The frame image is not released when a match is left, so its handle is unchanged.
  EXPECT_EQ(table.frameImage, loaded.frameImage);
}

TEST_F(AssetTableTest, EveryGameStateConstructionLoadsTheTableOnce) {
  AssetMedia media;
  // With media attached, each GameState construction runs one full load sequence, which the log
  // shows.
  attachMatchMedia(&media);

  const GameState first;
  EXPECT_EQ(kit.loads, kLoadsOfOneMatch);
  const AssetTable afterFirst = assetTable();
  const GameState second;

  std::vector<std::string> twice = kLoadsOfOneMatch;
  twice.insert(twice.end(), kLoadsOfOneMatch.begin(), kLoadsOfOneMatch.end());
  EXPECT_EQ(kit.loads, twice);
  // The second construction loaded back.png again under a new, larger handle.
  EXPECT_NE(assetTable().backImage, afterFirst.backImage);
  EXPECT_EQ(nameOf(assetTable().backImage), "data/back.png");
}

}  // namespace
