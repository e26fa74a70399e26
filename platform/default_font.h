#pragma once

#include <cstdint>
#include <string>

// Height in pixels of the kit's text.
constexpr int32_t kDefaultFontSize = 16;

// The font file the kit draws text with: the best scalable font that
// fontconfig offers for Japanese and that has glyphs for Japanese text, else
// the best scalable font of any kind; empty when fontconfig knows none.
// Looked up once per process.
const std::string& defaultFontPath();
