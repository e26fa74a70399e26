/*
 * Checks the canvas by reading pixels back as 0xRRGGBB after box fills, alpha blending, PNG images
 * drawn plain or stretched, sheets cut into cells, stale handles and clipping at the screen edges.
 * The images are PNG files that the fixture writes from a callback giving each pixel as
 * 0xAARRGGBB. Blend settings set by setBlend stay in force for later draws until reset.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/image_files.h"

namespace {

// Canvas colours are 0xRRGGBB with no alpha byte.
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0xFF0000;
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kBlue = 0x0000FF;
constexpr Colour kYellow = 0xFFFF00;

// Each channel within one step of rounding.
::testing::AssertionResult near(Colour actual, Colour expected) {
  // Checks red, green and blue in turn by shifting 16, 8 and 0; for example 0x808080 passes
  // against 0x7F7F7F.
  for (int shift : {16, 8, 0}) {
    int difference =
        static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(difference) > 1) {
      return ::testing::AssertionFailure()
             << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

class CanvasTest : public ImageFilesTest {
 protected:
  // 4 × 4: the left half fully transparent red, the right half opaque green.
  std::string halfTransparent() {
    // 0x00FF0000 is red with alpha 0, 0xFF00FF00 opaque green.
    return writePng("half.png", 4, 4,
                    [](int32_t x, int32_t) { return x < 2 ? 0x00FF0000u : 0xFF00FF00u; });
  }

  // 2 × 2 quadrants: red, green / blue, yellow.
  std::string quadrants() {
    return writePng("quadrants.png", 2, 2, [](int32_t x, int32_t y) {
      // Indexed [y][x], so the top row is red then green.
      const uint32_t colours[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFF00u}};
      return colours[y][x];
    });
  }

  // Cells of 3 × 2 pixels, four across and two down, cell i filled with 0xFF000000 + i + 1.
  std::string sheet() {
    return writePng("sheet.png", 12, 4, [](int32_t x, int32_t y) {
      // Pixel (x, y) lies in cell (y / 2) * 4 + x / 3; for (7, 3) that is 1 * 4 + 2 = 6, colour
      // 0xFF000007, read back as 7 since pixel() drops alpha.
      return 0xFF000000u + static_cast<uint32_t>((y / 2) * 4 + x / 3 + 1);
    });
  }

  Canvas canvas;
};

TEST_F(CanvasTest, StartsAndClearsBlack) {
  // Filling the whole screen first shows that clear() resets every pixel to 0.
  canvas.fillBox(0, 0, kScreenWidth, kScreenHeight, kWhite);
  canvas.clear();
  EXPECT_EQ(canvas.pixel(0, 0), 0u);
  EXPECT_EQ(canvas.pixel(kScreenWidth - 1, kScreenHeight - 1), 0u);
}

struct BoxCase {
  int32_t x;
  int32_t y;
  bool filled;
};

TEST_F(CanvasTest, BoxCoversItsCornerButNotTheFarEdge) {
  // fillBox takes two corners with the second one exclusive, so this covers x 10 to 29 and y 20 to
  // 39.
  canvas.fillBox(10, 20, 30, 40, kWhite);
  for (BoxCase point : {BoxCase{10, 20, true}, BoxCase{29, 20, true}, BoxCase{10, 39, true},
                        BoxCase{29, 39, true}, BoxCase{9, 20, false}, BoxCase{10, 19, false},
                        BoxCase{30, 39, false}, BoxCase{29, 40, false}}) {
    EXPECT_EQ(canvas.pixel(point.x, point.y), point.filled ? kWhite : 0u)
        << "(" << point.x << ", " << point.y << ")";
  }
}

TEST_F(CanvasTest, BoxPartlyOffScreenIsClippedAndEmptyBoxDrawsNothing) {
  canvas.fillBox(-10, -10, 5, 5, kRed);
  // Off-screen parts are clipped at 0 and at 639 and 479; boxes with x1 equal to x2 or x2 below x1
  // draw nothing.
  canvas.fillBox(635, 475, 700, 500, kGreen);
  canvas.fillBox(100, 100, 100, 120, kWhite);
  canvas.fillBox(120, 120, 110, 130, kWhite);
  EXPECT_EQ(canvas.pixel(0, 0), kRed);
  EXPECT_EQ(canvas.pixel(4, 4), kRed);
  EXPECT_EQ(canvas.pixel(5, 5), 0u);
  EXPECT_EQ(canvas.pixel(639, 479), kGreen);
  EXPECT_EQ(canvas.pixel(100, 110), 0u);
  EXPECT_EQ(canvas.pixel(115, 125), 0u);
}

TEST_F(CanvasTest, HalfStrengthBlackBoxHalvesWhite) {
  canvas.fillBox(0, 0, 100, 100, kWhite);
  // Black at alpha 128 over white gives about 0x7F per channel; setBlend(None, 0) makes later
  // fills opaque again.
  canvas.setBlend(BlendMode::Alpha, 128);
  canvas.fillBox(0, 0, 50, 100, 0x000000);
  canvas.setBlend(BlendMode::None, 0);
  canvas.fillBox(0, 50, 10, 60, 0x000000);
  EXPECT_TRUE(near(canvas.pixel(20, 20), 0x7F7F7F));
  EXPECT_EQ(canvas.pixel(60, 20), kWhite);
  EXPECT_EQ(canvas.pixel(5, 55), 0u) << "no blending draws opaque again";
}

TEST_F(CanvasTest, TransparentPixelsOfAnImageLeaveTheBackground) {
  int32_t handle = canvas.loadImage(halfTransparent());
  ASSERT_NE(handle, -1);
  canvas.fillBox(0, 0, 20, 20, kWhite);
  // Drawn at 10,10: columns 10 and 11 are transparent, 12 and 13 green, and 14 is past the 4-pixel
  // width.
  canvas.drawImage(10, 10, handle);
  EXPECT_EQ(canvas.pixel(10, 10), kWhite);
  EXPECT_EQ(canvas.pixel(11, 13), kWhite);
  EXPECT_EQ(canvas.pixel(12, 10), kGreen);
  EXPECT_EQ(canvas.pixel(13, 13), kGreen);
  EXPECT_EQ(canvas.pixel(14, 10), kWhite);
}

TEST_F(CanvasTest, OpaqueImageCoversAndHalfStrengthImageMixesWithTheBackground) {
  int32_t handle = canvas.loadImage(quadrants());
  ASSERT_NE(handle, -1);
  canvas.fillBox(0, 0, 20, 20, kWhite);
  canvas.drawImage(0, 0, handle);
  canvas.setBlend(BlendMode::Alpha, 128);
  // Red at half strength over white gives about 0xFF7F7F and yellow about 0xFFFF7F; the draw at
  // 0,0 came before setBlend and stays opaque.
  canvas.drawImage(10, 10, handle);
  EXPECT_EQ(canvas.pixel(0, 0), kRed);
  EXPECT_EQ(canvas.pixel(1, 0), kGreen);
  EXPECT_EQ(canvas.pixel(0, 1), kBlue);
  EXPECT_EQ(canvas.pixel(1, 1), kYellow);
  EXPECT_TRUE(near(canvas.pixel(10, 10), 0xFF7F7F));
  EXPECT_TRUE(near(canvas.pixel(11, 11), 0xFFFF7F));
}

TEST_F(CanvasTest, StretchedImageFillsItsRectangle) {
  int32_t handle = canvas.loadImage(quadrants());
  ASSERT_NE(handle, -1);
  // The 2 × 2 image stretched to 40 × 20 gives each source pixel 20 × 10, so red covers x 100 to
  // 119 and y 100 to 109; the far edges 140 and 120 are exclusive.
  canvas.drawStretched(100, 100, 140, 120, handle);
  EXPECT_EQ(canvas.pixel(100, 100), kRed);
  EXPECT_EQ(canvas.pixel(119, 109), kRed);
  EXPECT_EQ(canvas.pixel(139, 100), kGreen);
  EXPECT_EQ(canvas.pixel(100, 119), kBlue);
  EXPECT_EQ(canvas.pixel(139, 119), kYellow);
  EXPECT_EQ(canvas.pixel(140, 119), 0u);
  EXPECT_EQ(canvas.pixel(139, 120), 0u);
  EXPECT_EQ(canvas.pixel(99, 100), 0u);
}

TEST_F(CanvasTest, StretchedImageKeepsItsTransparency) {
  int32_t handle = canvas.loadImage(halfTransparent());
  ASSERT_NE(handle, -1);
  canvas.fillBox(0, 0, 100, 100, kWhite);
  // Stretched from 4 × 4 to 36 × 36, each source pixel becomes 9 × 9: (5, 5) lies in a transparent
  // column, (30, 30) in green.
  canvas.drawStretched(0, 0, 36, 36, handle);
  EXPECT_EQ(canvas.pixel(5, 5), kWhite);
  EXPECT_EQ(canvas.pixel(30, 30), kGreen);
}

TEST_F(CanvasTest, CellsAreCutLeftToRightThenTopToBottom) {
  int32_t handles[8];
  // Arguments are count, across, down, cell width and cell height: 6 of a 4 × 2 grid of 3 × 2
  // cells, numbered across first, so handle 4 is the second row's first cell with colour 5.
  ASSERT_TRUE(canvas.loadImageCells(sheet(), 6, 4, 2, 3, 2, handles));
  for (int32_t i = 0; i < 6; ++i) {
    canvas.drawImage(10 * i, 0, handles[i]);
    EXPECT_EQ(canvas.pixel(10 * i, 0), static_cast<Colour>(i + 1)) << "cell " << i;
    EXPECT_EQ(canvas.pixel(10 * i + 2, 1), static_cast<Colour>(i + 1)) << "cell " << i;
    EXPECT_EQ(canvas.pixel(10 * i + 3, 0), 0u) << "cell " << i << " is 3 wide";
  }
}

TEST_F(CanvasTest, SheetWiderThanAskedGivesItsFirstCells) {
  int32_t handles[2];
  // A 2 × 1 grid reads only the first two cells of the top row and ignores the rest of the sheet.
  ASSERT_TRUE(canvas.loadImageCells(sheet(), 2, 2, 1, 3, 2, handles));
  canvas.drawImage(0, 0, handles[0]);
  canvas.drawImage(10, 0, handles[1]);
  EXPECT_EQ(canvas.pixel(0, 0), 1u);
  EXPECT_EQ(canvas.pixel(10, 0), 2u);
}

struct BadSheetCase {
  const char* what;
  int32_t count;
  int32_t across;
  int32_t down;
  int32_t cellWidth;
  int32_t cellHeight;
};

TEST_F(CanvasTest, UnusableSheetGivesOnlyInvalidHandles) {
  std::string file = sheet();
  // Five 3-wide cells need 15 columns of 12, four 2-high rows need 8 of 4, 3 cells exceed a 1 × 2
  // grid, and cells of width 0 are empty.
  for (BadSheetCase bad : {BadSheetCase{"wider than the file", 5, 5, 1, 3, 2},
                           BadSheetCase{"taller than the file", 4, 1, 4, 3, 2},
                           BadSheetCase{"more cells than the grid", 3, 1, 2, 3, 2},
                           BadSheetCase{"empty cells", 2, 2, 1, 0, 2}}) {
    // Preset to 7 so the loop can see that each of the first count slots is set to -1.
    int32_t handles[5] = {7, 7, 7, 7, 7};
    EXPECT_FALSE(canvas.loadImageCells(file, bad.count, bad.across, bad.down, bad.cellWidth,
                                       bad.cellHeight, handles))
        << bad.what;
    for (int32_t i = 0; i < bad.count; ++i) EXPECT_EQ(handles[i], -1) << bad.what;
  }
}

TEST_F(CanvasTest, MissingOrUnreadableImageGivesMinusOne) {
  EXPECT_EQ(canvas.loadImage(path("missing.png")), -1);
  // A file that is not a valid PNG gives -1 just as a missing one does, and cells from a missing
  // file set every asked slot to -1.
  EXPECT_EQ(canvas.loadImage(writeFile("broken.png", "\x89PNG not really")), -1);
  int32_t handles[3] = {7, 7, 7};
  EXPECT_FALSE(canvas.loadImageCells(path("missing.png"), 3, 3, 1, 2, 2, handles));
  EXPECT_EQ(handles[0], -1);
  EXPECT_EQ(handles[2], -1);
}

TEST_F(CanvasTest, InvalidOrReleasedHandleDrawsNothing) {
  int32_t handle = canvas.loadImage(quadrants());
  ASSERT_NE(handle, -1);
  canvas.releaseImage(handle);
  int32_t next = canvas.loadImage(quadrants());
  EXPECT_NE(next, handle) << "handles are not reused";
  // None of -1, 0 or the released handle may draw, while the newly loaded handle stays in place
  // unused.
  for (int32_t stale : {-1, 0, handle}) {
    canvas.drawImage(0, 0, stale);
    canvas.drawStretched(0, 0, 50, 50, stale);
  }
  EXPECT_EQ(canvas.pixel(0, 0), 0u);
  EXPECT_EQ(canvas.pixel(49, 49), 0u);
}

TEST_F(CanvasTest, ImagePartlyOffScreenIsClipped) {
  int32_t handle = canvas.loadImage(quadrants());
  ASSERT_NE(handle, -1);
  // At (-1, -1) only the bottom-right yellow pixel lands on the screen at (0, 0); stretched to 20
  // × 20 at 630, 470, only the red quarter, x 630 to 639 and y 470 to 479, is on screen.
  canvas.drawImage(-1, -1, handle);
  canvas.drawStretched(630, 470, 650, 490, handle);
  EXPECT_EQ(canvas.pixel(0, 0), kYellow);
  EXPECT_EQ(canvas.pixel(1, 1), 0u);
  EXPECT_EQ(canvas.pixel(630, 470), kRed);
  EXPECT_EQ(canvas.pixel(639, 479), kRed);
}

}  // namespace
