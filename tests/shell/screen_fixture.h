/*
 * Turns a screen test's recorded draw calls into readable lines. labelledAssets gives each asset a
 * handle that encodes its role, and labelOf maps a handle back to that name. describe renders one
 * KitCall, and ScreenTest::drawn describes every call the kit recorded. A test can then compare
 * against lines such as "image back 0,0".
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "shell/asset_table.h"
#include "tests/support/fresh_program_globals.h"

// Handles that say what they are: 101 back, 102 frame, 103 win, 104 lose,
// 200 + i ojama icon i, 300 + i Zeru cell i.
inline AssetTable labelledAssets() {
  AssetTable table;
  table.backImage = 101;
  table.frameImage = 102;
  table.winImage = 103;
  table.loseImage = 104;
  for (int32_t i = 0; i < kSheetSlots; ++i) {
    table.ojamaIcons[i] = 200 + i;
    table.zeruCells[i] = 300 + i;
  }
  return table;
}

inline std::string labelOf(int32_t handle) {
  switch (handle) {
    case 101:
      return "back";
    case 102:
      return "frame";
    case 103:
      return "win";
    case 104:
      return "lose";
  }
  // Handles 200 to 200 + kSheetSlots - 1 come back with their slot, so 203 gives "ojama#3"; the
  // zeru range works the same way from 300.
  if (handle >= 200 && handle < 200 + kSheetSlots) return "ojama#" + std::to_string(handle - 200);
  if (handle >= 300 && handle < 300 + kSheetSlots) return "zeru#" + std::to_string(handle - 300);
  return "handle " + std::to_string(handle);
}

inline std::string describe(const KitCall& call) {
  // Room for '#', six hex digits and the terminator, so 0xff8000 prints as "#ff8000".
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(call.colour));
  const auto at = [](int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); };
  switch (call.kind) {
    case CallKind::Image:
      return "image " + labelOf(call.handle) + " " + at(call.x1, call.y1);
    case CallKind::Stretched:
      return "stretched " + labelOf(call.handle) + " " + at(call.x1, call.y1) + "-" +
             at(call.x2, call.y2);
    case CallKind::Blend:
      return std::string("blend ") + (call.blend == BlendMode::Alpha ? "alpha " : "none ") +
             std::to_string(call.handle);
    case CallKind::Box:
      return "box " + at(call.x1, call.y1) + "-" + at(call.x2, call.y2) + " " + colour;
    case CallKind::Text:
      return "text " + at(call.x1, call.y1) + " " + colour + " " + call.text;
    case CallKind::Sound:
      return "sound " + std::to_string(call.handle);
    default:
      return "other call";
  }
}

// A HeadlessKit in use as the kit, and the labelled handles in the asset
// table, for the duration of a test.
class ScreenTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so it comes after FreshProgramGlobals has emptied
  // the asset table, and the labelled handles are what the scenes see.
  ScreenTest() { assetTable() = assets; }

  std::vector<std::string> drawn() const {
    std::vector<std::string> lines;
    for (const KitCall& call : kit.calls()) lines.push_back(describe(call));
    return lines;
  }

  HeadlessKit kit;
  const AssetTable assets = labelledAssets();
  FreshProgramGlobals globals{&kit};
};
