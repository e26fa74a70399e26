#pragma once

#include <cstdint>
#include <string>

// Height in pixels of the kit's text.
constexpr int32_t kDefaultFontSize = 16;

// The font file the kit draws text with.
struct FontChoice {
  std::string path;            // empty when fontconfig offers no font at all
  bool showsJapanese = false;  // has glyphs for the game's Japanese texts
};

// Asks fontconfig, as configured at the time of the call: the best scalable
// font that it offers for Japanese and that has glyphs for Japanese text,
// else the best font of any kind, scalable ones first, so that at least
// Latin text shows (a bitmap font at a size it was drawn for).
FontChoice lookUpDefaultFont();

// lookUpDefaultFont(), looked up once per process.
const FontChoice& defaultFont();
