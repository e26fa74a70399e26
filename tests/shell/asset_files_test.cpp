/*
 * Checks asset loading with the real HeadlessKit and real files. From the source root, every image
 * and sheet cell resolves to its data/ path and every sound gets a positive handle. From an empty
 * folder, every handle is -1, yet a match frame, a sound, a reload and a release all still run.
 * The fixture's two helpers gather all image and sound handles so that each test can check them in
 * one loop. FreshProgramGlobals connects the kit before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/headless_kit.h"
#include "shell/asset_media.h"
#include "shell/asset_table.h"
#include "shell/match_screen.h"
#include "tests/support/fresh_program_globals.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/working_directory.h"

namespace {

// The real HeadlessKit reading real files, from the repository root or from
// a directory without data/.
class AssetFilesTest : public ::testing::Test {
 protected:
  // Gathers the four single images plus the first kSheetCells handles of each sheet; slots past
  // kSheetCells are not checked here.
  std::vector<int32_t> imageHandles(const AssetTable& table) const {
    std::vector<int32_t> handles = {table.backImage, table.frameImage, table.winImage,
                                    table.loseImage};
    handles.insert(handles.end(), table.ojamaIcons.begin(), table.ojamaIcons.begin() + kSheetCells);
    handles.insert(handles.end(), table.zeruCells.begin(), table.zeruCells.begin() + kSheetCells);
    return handles;
  }

  std::vector<int32_t> soundHandles(const AssetTable& table) const {
    return {table.moveSound,  table.rotateSound, table.noticeSound, table.dropSound,
            table.matchSound, table.winSound,    table.loseSound,   table.drawSound};
  }

  HeadlessKit kit;
  FreshProgramGlobals globals{&kit};
};

TEST_F(AssetFilesTest, TheArtworkAndSoundsLoadFromTheRepository) {
  // The loader's paths are relative (data/...), so they reach the repository's files only while
  // the working directory is the source root.
  WorkingDirectory root(TAMADROP_SOURCE_DIR);
  AssetTable& table = assetTable();
  loadAssets(table);

  // HeadlessKit names an image by the path it was read from, and a cell cut from a sheet by that
  // path plus "#" and its index.
  EXPECT_EQ(kit.imageName(table.backImage), "data/back.png");
  EXPECT_EQ(kit.imageName(table.frameImage), "data/frame.png");
  EXPECT_EQ(kit.imageName(table.winImage), "data/win.png");
  EXPECT_EQ(kit.imageName(table.loseImage), "data/lose.png");
  for (int32_t i = 0; i < kSheetCells; ++i) {
    EXPECT_EQ(kit.imageName(table.ojamaIcons[i]), "data/ojama.png#" + std::to_string(i));
    EXPECT_EQ(kit.imageName(table.zeruCells[i]), "data/zeru.png#" + std::to_string(i));
  }
  AssetMedia media;
  // Playing a sound makes exactly one kit call, whose text is the sound file's path.
  media.playSound(Sound::Drop);
  ASSERT_EQ(kit.calls().size(), 1u);
  EXPECT_EQ(kit.calls()[0].text, "data/drop.wav");
  for (int32_t handle : soundHandles(table)) EXPECT_GT(handle, 0);
}

TEST_F(AssetFilesTest, WithoutDataEveryHandleIsInvalidAndTheScreenStillDraws) {
  ScratchFolder empty;
  WorkingDirectory inEmpty(empty.path());
  AssetTable& table = assetTable();
  loadAssets(table);

  // Every load that finds no file gives -1, for images, sheet cells and sounds alike.
  for (int32_t handle : imageHandles(table)) EXPECT_EQ(handle, -1);
  for (int32_t handle : soundHandles(table)) EXPECT_EQ(handle, -1);

  // The steps from here to the release all run with -1 handles; the test only reaches its checks
  // if none of them stops the run.
  kit.enableRendering(true);
  GameState game;
  setCell(game.core.fields[0], 1, 1, 2);
  game.core.pendingOjama[1] = 40;
  game.core.status[1] = PlayerStatus::Lost;
  kit.clearScreen();
  drawMatch(game);
  kit.flip();
  AssetMedia().playSound(Sound::Win);
  loadAssets(table);
  releaseMatchImages(table);

  const std::vector<KitCall>& calls = kit.calls();
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                          [](const KitCall& call) { return call.text == "2P:-"; }));
  // Player 1's column 1, row 1 is drawn at 50,420, so 60,430 lies inside that 30-pixel cell; with
  // no picture the pixel stays 0.
  EXPECT_EQ(kit.pixel(60, 430), 0u) << "the Zeru at column 1, row 1 has no picture";
}

}  // namespace
