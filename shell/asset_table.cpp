#include "shell/asset_table.h"

#include <string>

#include "platform/kit.h"

namespace {

constexpr int32_t kOjamaIconSize = 24;
constexpr int32_t kZeruCellSize = 30;

// Images that no scene releases: without this, every match would leave
// another copy of them in the kit. Handles are positive; 0 (never loaded)
// and -1 (missing file) hold nothing. The back image and the sheets are
// not released here because leaving the previous match already did.
void reloadImage(int32_t& handle, const std::string& path) {
  if (handle > 0) kit().releaseImage(handle);
  handle = kit().loadImage(path);
}

void loadSheet(std::array<int32_t, kSheetSlots>& cells, const std::string& path, int32_t cellSize) {
  kit().loadImageCells(path, kSheetCells, kSheetCells, 1, cellSize, cellSize, cells.data());
}

}  // namespace

AssetTable& assetTable() {
  static AssetTable table;
  return table;
}

// The kit offers no way to free a sound, so the sounds are simply loaded
// again for every match.
void loadAssets(AssetTable& table) {
  Kit& k = kit();
  const auto in = [&table](const char* file) { return table.dataFolder + "/" + file; };
  table.backImage = k.loadImage(in("back.png"));
  reloadImage(table.frameImage, in("frame.png"));
  loadSheet(table.ojamaIcons, in("ojama.png"), kOjamaIconSize);
  loadSheet(table.zeruCells, in("zeru.png"), kZeruCellSize);
  reloadImage(table.winImage, in("win.png"));
  reloadImage(table.loseImage, in("lose.png"));
  table.moveSound = k.loadSound(in("move.wav"));
  table.rotateSound = k.loadSound(in("rotate.wav"));
  table.noticeSound = k.loadSound(in("notice.wav"));
  table.dropSound = k.loadSound(in("drop.wav"));
  table.matchSound = k.loadSound(in("match.wav"));
  table.winSound = k.loadSound(in("win.wav"));
  table.loseSound = k.loadSound(in("lose.wav"));
  table.drawSound = k.loadSound(in("draw.wav"));
}

void releaseMatchImages(AssetTable& table) {
  Kit& k = kit();
  k.releaseImage(table.backImage);
  for (int32_t i = 0; i < kSheetCells; ++i) k.releaseImage(table.ojamaIcons[i]);
  for (int32_t i = 0; i < kSheetCells; ++i) k.releaseImage(table.zeruCells[i]);
}
