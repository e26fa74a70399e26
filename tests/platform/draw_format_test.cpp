/*
 * drawFormat formats printf-style and hands the text, position and colour to whichever kit useKit
 * installed; here a HeadlessKit records each call. TearDown resets the kit to nullptr so no
 * pointer to the destroyed fixture member is left installed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless_kit.h"
#include "platform/kit.h"

namespace {

class DrawFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { useKit(&headless); }
  void TearDown() override { useKit(nullptr); }

  HeadlessKit headless;
};

TEST_F(DrawFormatTest, DrawsTheFormattedTextThroughTheKitInUse) {
  // "%.1f" turns 59.94 into "59.9", and makeColour(255, 255, 255) gives 0xFFFFFF.
  drawFormat(0, 0, makeColour(255, 255, 255), "%.1f", 59.94);
  drawFormat(270, 10, makeColour(255, 0, 0), "%d:%d", 12, -3);
  // A format with no arguments passes Japanese and full-width brackets through unchanged.
  drawFormat(60, 100, 0, "ここにReplayファイル（.zrp）をD&D");
  ASSERT_EQ(headless.calls().size(), 3u);
  const KitCall& rate = headless.calls()[0];
  EXPECT_EQ(rate.kind, CallKind::Text);
  EXPECT_EQ(rate.text, "59.9");
  EXPECT_EQ(rate.colour, 0xFFFFFFu);
  const KitCall& counters = headless.calls()[1];
  EXPECT_EQ(counters.text, "12:-3");
  EXPECT_EQ(counters.x1, 270);
  EXPECT_EQ(counters.y1, 10);
  EXPECT_EQ(counters.colour, 0xFF0000u);
  EXPECT_EQ(headless.calls()[2].text, "ここにReplayファイル（.zrp）をD&D");
}

TEST_F(DrawFormatTest, LongTextIsNotCut) {
  std::string name(1000, 'n');
  name += "end";
  // The 1006-character result must come through whole, so formatting uses no fixed-size buffer.
  drawFormat(50, 10, 0, "1P:%s", name.c_str());
  ASSERT_EQ(headless.calls().size(), 1u);
  EXPECT_EQ(headless.calls()[0].text, "1P:" + name);
}

}  // namespace
