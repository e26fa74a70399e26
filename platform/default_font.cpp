#include "platform/default_font.h"

#include <fontconfig/fontconfig.h>

#include <array>

namespace {

// Characters of the menus and messages, kana and kanji both.
constexpr std::array<FcChar32, 8> kJapaneseProbe{
    U'終', U'了', U'リ', U'プ', U'レ', U'イ', U'鑑', U'賞',
};

bool showsJapanese(FcPattern* font) {
  FcCharSet* characters = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch) return false;
  for (FcChar32 character : kJapaneseProbe) {
    if (!FcCharSetHasChar(characters, character)) return false;
  }
  return true;
}

std::string fontFile(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(file);
}

bool isScalable(FcPattern* font) {
  FcBool scalable = FcFalse;
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

// The family we ship with keeps descenders such as "_" inside the line
// height that the text renderer gives each line; any other Japanese font
// comes next.
constexpr const char* kPreferredFamily = "UmePlus Gothic";

// Fonts in the order fontconfig prefers them for Japanese text.
FontChoice findFont(FcConfig* config) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kPreferredFamily));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  std::string scalable;
  std::string bitmap;
  FontChoice japanese;
  for (int i = 0; fonts != nullptr && i < fonts->nfont && japanese.path.empty(); ++i) {
    FcPattern* font = fonts->fonts[i];
    std::string file = fontFile(font);
    if (file.empty()) continue;
    if (!isScalable(font)) {
      if (bitmap.empty()) bitmap = file;
      continue;
    }
    if (scalable.empty()) scalable = file;
    if (showsJapanese(font)) japanese = {file, true};
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcPatternDestroy(pattern);
  if (!japanese.path.empty()) return japanese;
  return {scalable.empty() ? bitmap : scalable, false};
}

}  // namespace

FontChoice lookUpDefaultFont() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  FontChoice font = findFont(config);
  FcConfigDestroy(config);
  return font;
}

const FontChoice& defaultFont() {
  static const FontChoice font = lookUpDefaultFont();
  return font;
}
