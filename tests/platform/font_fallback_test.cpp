// Where fontconfig offers no Japanese font, the text falls back to whatever
// font there is, so that at least Latin text shows.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/default_font.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"
#include "tests/support/scratch_folder.h"

namespace {

// Copied into the test's font folder for the Latin cases; when absent those cases are skipped.
const std::filesystem::path kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBitmapFontName = "block.bdf";

// A bitmap font whose only glyph, "A", is a solid block.
void writeBitmapFont(const std::filesystem::path& path) {
  std::ofstream font(path);
  font << "STARTFONT 2.1\n"
          "FONT -test-block-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
          "SIZE 16 75 75\n"
          "FONTBOUNDINGBOX 8 16 0 -4\n"
          "STARTPROPERTIES 3\n"
          "FAMILY_NAME \"Block\"\n"
          "FONT_ASCENT 12\n"
          "FONT_DESCENT 4\n"
          "ENDPROPERTIES\n"
          "CHARS 1\n"
          "STARTCHAR A\n"
          "ENCODING 65\n"
          "SWIDTH 500 0\n"
          "DWIDTH 8 0\n"
          "BBX 8 16 0 -4\n"
          "BITMAP\n";
  // Sixteen rows of FF fill all 8 columns, so the glyph is a solid 8 × 16 block.
  for (int row = 0; row < 16; ++row) font << "FF\n";
  font << "ENDCHAR\nENDFONT\n";
}

// Which fonts each case's folder holds.
enum class FontFolder { None, Latin, Bitmap, LatinAndBitmap };

struct FallbackCase {
  const char* name;
  FontFolder folder;
  std::optional<std::string> chosen;  // the file name of the chosen font; none: no font
};

std::ostream& operator<<(std::ostream& out, const FallbackCase& c) {
  return out << c.name;
}

// fontconfig reads a fonts.conf of the test's own, which lists either no
// folder or one folder with the case's fonts.
class FontFallbackTest : public ::testing::TestWithParam<FallbackCase> {
 protected:
  void SetUp() override {
    // The previous FONTCONFIG_FILE is kept so TearDown can restore it for later tests.
    if (const char* previous = std::getenv("FONTCONFIG_FILE")) previousConfig_ = previous;
  }

  void TearDown() override {
    // Restores the earlier value, or unsets the variable if there was none.
    if (previousConfig_) {
      ::setenv("FONTCONFIG_FILE", previousConfig_->c_str(), 1);
    } else {
      ::unsetenv("FONTCONFIG_FILE");
    }
  }

  void configureFonts(FontFolder folder) {
    const std::filesystem::path fonts = folder_.path() / "fonts";
    std::filesystem::create_directory(fonts);
    if (folder == FontFolder::Latin || folder == FontFolder::LatinAndBitmap) {
      // GTEST_SKIP here returns only from configureFonts, so the test must check IsSkipped itself.
      if (!std::filesystem::exists(kLatinFont)) GTEST_SKIP() << "fonts-dejavu-core is missing";
      std::filesystem::copy_file(kLatinFont, fonts / kLatinFont.filename());
    }
    if (folder == FontFolder::Bitmap || folder == FontFolder::LatinAndBitmap) {
      writeBitmapFont(fonts / kBitmapFontName);
    }
    const std::filesystem::path config = folder_.path() / "fonts.conf";
    // Without a dir entry fontconfig knows no fonts at all; the cache dir in the scratch folder
    // keeps its caches out of shared locations.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                          << (folder == FontFolder::None ? ""
                                                         : "<dir>" + fonts.string() + "</dir>\n")
                          << "<cachedir>" << (folder_.path() / "cache").string() << "</cachedir>\n"
                          << "</fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
  }

  ScratchFolder folder_;
  std::optional<std::string> previousConfig_;
};

int32_t inkOf(SDL_Surface* surface) {
  int32_t pixels = 0;
  // Rows are stepped by pitch, which can exceed the width times four; each pixel is read as 32
  // bits and counts if its RGB bits are non-zero.
  for (int32_t y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int32_t x = 0; x < surface->w; ++x) pixels += (row[x] & 0xFFFFFF) != 0;
  }
  return pixels;
}

TEST_P(FontFallbackTest, TakesAnyFontThereIsAndDrawsLatinTextWithIt) {
  configureFonts(GetParam().folder);
  // Ends the test when configureFonts skipped it for a missing Latin font.
  if (IsSkipped()) return;

  const FontChoice font = lookUpDefaultFont();

  // None of these folders holds a Japanese font, so every case must report showsJapanese false.
  EXPECT_FALSE(font.showsJapanese);
  if (GetParam().chosen) {
    // The chosen font is the full path inside the test's fonts folder; with no font the path is
    // empty.
    EXPECT_EQ(font.path, (folder_.path() / "fonts" / *GetParam().chosen).string());
  } else {
    EXPECT_EQ(font.path, "");
  }
  // A renderer made from an empty path must still accept draw and leave the surface blank.
  TextRenderer text(font.path);
  SurfacePtr target = makeSurface(64, 32);
  ASSERT_TRUE(target);
  text.draw(target.get(), 4, 4, 0xFFFFFF, "A", 255);
  if (GetParam().chosen) {
    // More than 20 pixels of ink; the block glyph alone would fill 128.
    EXPECT_GT(inkOf(target.get()), 20);
  } else {
    EXPECT_EQ(inkOf(target.get()), 0);
  }
}

// ScalableBeforeBitmap requires the TrueType font to win when both fonts are present.
INSTANTIATE_TEST_SUITE_P(
    FontFolders, FontFallbackTest,
    ::testing::Values(FallbackCase{"NoFolder", FontFolder::None, std::nullopt},
                      FallbackCase{"LatinOnly", FontFolder::Latin, "DejaVuSans.ttf"},
                      FallbackCase{"BitmapOnly", FontFolder::Bitmap, kBitmapFontName},
                      FallbackCase{"ScalableBeforeBitmap", FontFolder::LatinAndBitmap,
                                   "DejaVuSans.ttf"}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

}  // namespace
