#include "app/asset_table.h"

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
  table.backImage = k.loadImage("data/back.png");
  reloadImage(table.frameImage, "data/frame.png");
  loadSheet(table.ojamaIcons, "data/ojama.png", kOjamaIconSize);
  loadSheet(table.zeruCells, "data/zeru.png", kZeruCellSize);
  reloadImage(table.winImage, "data/win.png");
  reloadImage(table.loseImage, "data/lose.png");
  table.moveSound = k.loadSound("data/move.wav");
  table.rotateSound = k.loadSound("data/rotate.wav");
  table.noticeSound = k.loadSound("data/notice.wav");
  table.dropSound = k.loadSound("data/drop.wav");
  table.matchSound = k.loadSound("data/match.wav");
  table.winSound = k.loadSound("data/win.wav");
  table.loseSound = k.loadSound("data/lose.wav");
  table.drawSound = k.loadSound("data/draw.wav");
}

void releaseMatchImages(AssetTable& table) {
  Kit& k = kit();
  k.releaseImage(table.backImage);
  for (int32_t i = 0; i < kSheetCells; ++i) k.releaseImage(table.ojamaIcons[i]);
  for (int32_t i = 0; i < kSheetCells; ++i) k.releaseImage(table.zeruCells[i]);
}
