#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int32_t kSheetSlots = 10;
constexpr int32_t kSheetCells = 7;

// The pictures and sounds of a match, as kit handles (-1 for a file that is
// missing or unreadable, 0 before the first load), and the folder they are
// read from.
struct AssetTable {
  std::string dataFolder = "data";  // relative to the working directory unless absolute
  int32_t backImage = 0;
  int32_t frameImage = 0;
  std::array<int32_t, kSheetSlots> ojamaIcons{};  // by icon kind; entries 0..6 are loaded
  std::array<int32_t, kSheetSlots> zeruCells{};   // entries 0..6 are loaded
  int32_t winImage = 0;
  int32_t loseImage = 0;
  int32_t moveSound = 0;
  int32_t rotateSound = 0;
  int32_t noticeSound = 0;
  int32_t dropSound = 0;
  int32_t matchSound = 0;
  int32_t winSound = 0;
  int32_t loseSound = 0;
  int32_t drawSound = 0;
};

// The one table of the program, created empty on first use.
AssetTable& assetTable();

// Reads every file in the table's data folder into the table, overwriting
// the previous handles.
void loadAssets(AssetTable& table);

// Frees the background and the cells of both sprite sheets; called when a
// match scene is left.
void releaseMatchImages(AssetTable& table);
