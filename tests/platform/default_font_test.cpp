/*
 * Checks that the default font has glyphs for the game's Japanese strings and a height that fits
 * 20-pixel menu lines, and that drawText puts ink below and right of its corner, in its colour
 * with anti-aliased edges. inkOn scans the whole canvas for non-black pixels and records their
 * count and bounding box.
 */
#include "platform/default_font.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/canvas.h"

namespace {

constexpr Colour kWhite = 0xFFFFFF;

struct InkBounds {
  // Starts inverted so the first inked pixel sets all four bounds; with no ink, right stays below
  // left.
  int32_t left = kScreenWidth;
  int32_t top = kScreenHeight;
  int32_t right = -1;
  int32_t bottom = -1;
  int32_t pixels = 0;
};

InkBounds inkOn(const Canvas& canvas) {
  InkBounds bounds;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      if (canvas.pixel(x, y) == 0) continue;
      ++bounds.pixels;
      bounds.left = std::min(bounds.left, x);
      bounds.top = std::min(bounds.top, y);
      bounds.right = std::max(bounds.right, x);
      bounds.bottom = std::max(bounds.bottom, y);
    }
  }
  return bounds;
}

TEST(DefaultFontTest, HasGlyphsForTheJapaneseTextsOfTheGame) {
  ASSERT_FALSE(defaultFont().path.empty());
  EXPECT_TRUE(defaultFont().showsJapanese);
  Canvas canvas;
  TTF_Font* font = canvas.text().font();
  ASSERT_NE(font, nullptr) << defaultFont().path;
  // Iterating a UTF-32 string checks each code point on its own.
  for (char32_t character : std::u32string(U"終了リプレイ鑑賞ここにファイルをD&D")) {
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, character))
        << defaultFont().path << " lacks U+" << std::hex << static_cast<uint32_t>(character);
  }
  // The height must lie between 14 and 20 pixels.
  EXPECT_GE(TTF_FontHeight(font), 14);
  EXPECT_LE(TTF_FontHeight(font), 20) << "menu lines are 20 pixels apart";
}

struct TextCase {
  const char* text;
  int32_t characters;
};

std::ostream& operator<<(std::ostream& out, const TextCase& text) {
  return out << text.text;
}

class JapaneseTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(JapaneseTextTest, IsDrawnBelowAndRightOfItsCorner) {
  Canvas canvas;
  canvas.drawText(100, 200, kWhite, GetParam().text);
  InkBounds ink = inkOn(canvas);
  // A lower bound of more than 20 inked pixels per character.
  EXPECT_GT(ink.pixels, 20 * GetParam().characters);
  EXPECT_GE(ink.left, 100);
  EXPECT_GE(ink.top, 200);
  // The ink must end before y 220, inside the 20-pixel menu line.
  EXPECT_LT(ink.bottom, 200 + 20);
  // Full-width characters are nearly a font height wide each.
  EXPECT_GT(ink.right - ink.left, 12 * GetParam().characters - 4);
}

INSTANTIATE_TEST_SUITE_P(MenuTexts, JapaneseTextTest,
                         ::testing::Values(TextCase{"終了", 2}, TextCase{"リプレイ鑑賞", 6}));

TEST(TextTest, TakesItsColourAndBlendsAntiAliasedEdges) {
  Canvas canvas;
  canvas.drawText(0, 0, 0xFF0000, "鑑");
  bool solid = false;
  bool partial = false;
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      Colour colour = canvas.pixel(x, y);
      // Masking green and blue shows that only the red channel ever carries ink.
      EXPECT_EQ(colour & 0x00FFFF, 0u) << "only red ink at (" << x << ", " << y << ")";
      solid = solid || colour == 0xFF0000;
      // A pixel that is neither black nor full red comes from an anti-aliased edge blended onto
      // the black background.
      partial = partial || (colour != 0 && colour != 0xFF0000);
    }
  }
  EXPECT_TRUE(solid);
  EXPECT_TRUE(partial);
}

TEST(TextTest, EmptyTextDrawsNothing) {
  Canvas canvas;
  canvas.drawText(0, 0, kWhite, "");
  EXPECT_EQ(inkOn(canvas).pixels, 0);
}

}  // namespace
