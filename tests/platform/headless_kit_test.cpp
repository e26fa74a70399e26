/*
 * Exercises HeadlessKit, a windowless Kit driven by a script. Tests schedule held keys, file
 * drops, close requests, failures and extra work by frame number, and each processMessages call
 * advances one frame and applies whatever is due then. Its clock is virtual and moves only through
 * sleepMs and scheduled work. Drawing, sound and sleep calls are recorded as KitCall entries, with
 * asset names attached. Images and sounds load from real files that ImageFilesTest writes into a
 * scratch folder. With rendering enabled, drawing goes to a frame that only flip makes readable
 * through pixel and savePng.
 */
#include "platform/headless_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "tests/platform/image_files.h"
#include "tests/platform/keys_down.h"

namespace {

using Keys = std::vector<int32_t>;

// holdKeys(frame, keys) replaces the held set from that frame on. Frames count from 1, one per
// processMessages call. Frame 1 therefore holds nothing, frames 2 and 3 hold Z and Down, and frame
// 4 clears them. The value 999 never appears among the keys down at frame 5.
TEST(HeadlessScriptTest, KeysAreHeldFromTheirFrameUntilTheNextScript) {
  HeadlessKit headless;
  headless.holdKeys(2, {keycode::kZ, keycode::kDown});
  headless.holdKeys(4, {});
  headless.holdKeys(5, {keycode::kEscape, 999});
  const std::vector<Keys> expected = {
      {}, {keycode::kZ, keycode::kDown}, {keycode::kZ, keycode::kDown}, {}, {keycode::kEscape}};
  // Before the first processMessages, the frame is 0 and no keys are held.
  EXPECT_EQ(keysDown(headless), Keys{}) << "before the first frame";
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(headless.processMessages(), 0);
    EXPECT_EQ(headless.frame(), static_cast<int32_t>(i + 1));
    EXPECT_EQ(keysDown(headless), expected[i]) << "frame " << i + 1;
  }
}

TEST(HeadlessScriptTest, DropsAreTakenMostRecentFirstAndCanBeForgotten) {
  HeadlessKit headless;
  std::string longPath = "/tmp/" + std::string(400, 'r') + ".rep";
  headless.acceptDrops(true);
  headless.dropFiles(2, {"a.rep", "b.zrp"});
  headless.dropFiles(3, {longPath, "c"});
  // Frame 1: the drops are scheduled for frames 2 and 3, so nothing is queued yet.
  headless.processMessages();
  EXPECT_EQ(headless.droppedCount(), 0);
  headless.processMessages();
  EXPECT_EQ(headless.droppedCount(), 2);
  // Drops are taken last in, first out, even within one batch, so b.zrp comes out before a.rep.
  std::string path;
  ASSERT_TRUE(headless.takeDropped(path));
  EXPECT_EQ(path, "b.zrp");
  EXPECT_EQ(headless.droppedCount(), 1);
  // Frame 3 pushes longPath and then c on top of a.rep, which is still waiting. c comes out first,
  // the 400-character path comes back whole, and forgetDropped discards a.rep.
  headless.processMessages();
  ASSERT_TRUE(headless.takeDropped(path));
  EXPECT_EQ(path, "c");
  ASSERT_TRUE(headless.takeDropped(path));
  EXPECT_EQ(path, longPath);
  headless.forgetDropped();
  EXPECT_EQ(headless.droppedCount(), 0);
  EXPECT_FALSE(headless.takeDropped(path));
}

// Acceptance is checked at the frame a drop arrives. early.rep arrives at frame 1 before
// acceptDrops(true), and late.rep arrives at frame 3 after acceptDrops(false), so both are lost.
TEST(HeadlessScriptTest, DropsWhileNotAcceptingAreLost) {
  HeadlessKit headless;
  headless.dropFiles(1, {"early.rep"});
  headless.dropFiles(3, {"late.rep"});
  headless.processMessages();
  headless.acceptDrops(true);
  EXPECT_TRUE(headless.acceptingDrops());
  headless.processMessages();
  EXPECT_EQ(headless.droppedCount(), 0);
  headless.acceptDrops(false);
  headless.processMessages();
  EXPECT_EQ(headless.droppedCount(), 0);
}

// requestClose(3) leaves closeRequested false on frames 1 and 2 and true from frame 3 on, while
// processMessages keeps returning 0.
TEST(HeadlessScriptTest, CloseIsRequestedFromItsFrameOn) {
  HeadlessKit headless;
  headless.requestClose(3);
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(headless.processMessages(), 0) << "the window stays";
    seen.push_back(headless.closeRequested());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
}

// clearScreen reads the frame that processMessages has just set in the same iteration.
// failClear(2) therefore fails from the second clear, and failMessages(3) from the third message
// pass. After that, every later call keeps returning -1.
TEST(HeadlessScriptTest, FailuresStartAtTheirFrame) {
  HeadlessKit headless;
  headless.failClear(2);
  headless.failMessages(3);
  std::vector<int32_t> messages;
  std::vector<int32_t> clears;
  for (int i = 0; i < 4; ++i) {
    messages.push_back(headless.processMessages());
    clears.push_back(headless.clearScreen());
  }
  EXPECT_EQ(messages, (std::vector<int32_t>{0, 0, -1, -1}));
  EXPECT_EQ(clears, (std::vector<int32_t>{0, -1, -1, -1}));
}

TEST(HeadlessScriptTest, InitFailsOnlyWhenScripted) {
  HeadlessKit headless;
  EXPECT_EQ(headless.init(), 0);
  headless.failInit(true);
  EXPECT_EQ(headless.init(), -1);
}

// The 40 ms and 5 ms of work scheduled for frame 2 are added by that frame's processMessages: 16
// ms of sleep plus 45 ms gives 61. Sleeps of 0 and -5 leave the clock alone but are still
// recorded, with their argument in handle. The work itself adds no call, so only the three sleeps
// are listed.
TEST(HeadlessScriptTest, ClockIsVirtualAndMovesWithSleepAndWork) {
  HeadlessKit headless;
  headless.addWork(2, 40);
  headless.addWork(2, 5);
  EXPECT_EQ(headless.nowMs(), 0u);
  headless.processMessages();
  EXPECT_EQ(headless.nowMs(), 0u);
  headless.sleepMs(16);
  EXPECT_EQ(headless.nowMs(), 16u);
  headless.processMessages();
  EXPECT_EQ(headless.nowMs(), 61u);
  headless.sleepMs(0);
  headless.sleepMs(-5);
  EXPECT_EQ(headless.nowMs(), 61u);
  ASSERT_EQ(headless.calls().size(), 3u);
  EXPECT_EQ(headless.calls()[0].kind, CallKind::Sleep);
  EXPECT_EQ(headless.calls()[0].handle, 16);
  EXPECT_EQ(headless.calls()[2].handle, -5);
}

class HeadlessAssetTest : public ImageFilesTest {
 protected:
  // A 12x4 opaque sheet whose columns 0-2 hold pixel value 1, columns 3-5 value 2, and so on, so
  // each 3-pixel-wide cell can be told apart by its value.
  std::string sheet() {
    return writePng("zeru.png", 12, 4, [](int32_t x, int32_t) { return 0xFF000000u + x / 3 + 1; });
  }
  // Only a header of 16 bytes, with no sample data, yet enough for loadSound to return a handle.
  std::string wave() { return writeFile("drop.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)); }

  HeadlessKit headless;
};

// Cell handles are named path#index and the whole image by its path alone. setBlend stores its
// level in handle. A draw with handle -1 is still recorded, with empty text. The nine calls are
// clear, image, stretched, blend, box, blend, text, image and flip.
TEST_F(HeadlessAssetTest, DrawCallsCarryTheirArgumentsAndAssetNames) {
  int32_t cells[3];
  ASSERT_EQ(headless.loadImageCells(sheet(), 3, 3, 1, 3, 2, cells), 0);
  int32_t whole = headless.loadImage(sheet());
  ASSERT_NE(whole, -1);
  EXPECT_EQ(headless.imageName(cells[2]), path("zeru.png") + "#2");
  EXPECT_EQ(headless.imageName(whole), path("zeru.png"));

  headless.clearScreen();
  headless.drawImage(50, 90, cells[2]);
  headless.drawStretched(50, 20, 86, 56, whole);
  headless.setBlend(BlendMode::Alpha, 128);
  headless.fillBox(50, 60, 230, 480, makeColour(0, 0, 0));
  headless.setBlend(BlendMode::None, 0);
  // The text is recorded byte for byte, multibyte characters included, and makeColour(255, 0, 0)
  // is recorded as 0xFF0000.
  headless.drawText(410, 10, makeColour(255, 0, 0), "2P:相手");
  headless.drawImage(1, 2, -1);
  headless.flip();

  const std::vector<KitCall>& calls = headless.calls();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[0].kind, CallKind::Clear);
  EXPECT_EQ(calls[1].kind, CallKind::Image);
  EXPECT_EQ(calls[1].x1, 50);
  EXPECT_EQ(calls[1].y1, 90);
  EXPECT_EQ(calls[1].handle, cells[2]);
  EXPECT_EQ(calls[1].text, path("zeru.png") + "#2");
  EXPECT_EQ(calls[2].kind, CallKind::Stretched);
  EXPECT_EQ((std::vector<int32_t>{calls[2].x1, calls[2].y1, calls[2].x2, calls[2].y2}),
            (std::vector<int32_t>{50, 20, 86, 56}));
  EXPECT_EQ(calls[2].text, path("zeru.png"));
  EXPECT_EQ(calls[3].kind, CallKind::Blend);
  EXPECT_EQ(calls[3].blend, BlendMode::Alpha);
  EXPECT_EQ(calls[3].handle, 128);
  EXPECT_EQ(calls[4].kind, CallKind::Box);
  EXPECT_EQ((std::vector<int32_t>{calls[4].x1, calls[4].y1, calls[4].x2, calls[4].y2}),
            (std::vector<int32_t>{50, 60, 230, 480}));
  EXPECT_EQ(calls[5].blend, BlendMode::None);
  EXPECT_EQ(calls[6].kind, CallKind::Text);
  EXPECT_EQ(calls[6].text, "2P:相手");
  EXPECT_EQ(calls[6].colour, 0xFF0000u);
  EXPECT_EQ(calls[7].handle, -1);
  EXPECT_EQ(calls[7].text, "");
  EXPECT_EQ(calls[8].kind, CallKind::Flip);

  headless.clearCalls();
  EXPECT_TRUE(headless.calls().empty());
}

// A missing file and a file that does not decode both give -1. On failure, loadImageCells writes
// -1 over each cell slot, replacing the 5s. For sounds, the four-byte RIFF file and the text file
// are rejected, while the header-only wave loads.
TEST_F(HeadlessAssetTest, OnlyFilesThatExistAndDecodeGiveHandles) {
  std::string notAnImage = writeFile("notes.png", "hello");
  EXPECT_EQ(headless.loadImage(path("missing.png")), -1);
  EXPECT_EQ(headless.loadImage(notAnImage), -1);
  int32_t cells[2] = {5, 5};
  EXPECT_EQ(headless.loadImageCells(notAnImage, 2, 2, 1, 3, 2, cells), -1);
  EXPECT_EQ(cells[0], -1);
  EXPECT_EQ(cells[1], -1);

  EXPECT_EQ(headless.loadSound(path("missing.wav")), -1);
  EXPECT_EQ(headless.loadSound(writeFile("short.wav", "RIFF")), -1);
  EXPECT_EQ(headless.loadSound(notAnImage), -1);
  EXPECT_NE(headless.loadSound(wave()), -1);
}

TEST_F(HeadlessAssetTest, SoundsAreRecordedWithTheirNames) {
  int32_t sound = headless.loadSound(wave());
  // Playing handle -1 is still recorded, with an empty name.
  headless.playSound(sound);
  headless.playSound(-1);
  ASSERT_EQ(headless.calls().size(), 2u);
  EXPECT_EQ(headless.calls()[0].kind, CallKind::Sound);
  EXPECT_EQ(headless.calls()[0].handle, sound);
  EXPECT_EQ(headless.calls()[0].text, path("drop.wav"));
  EXPECT_EQ(headless.calls()[1].handle, -1);
  EXPECT_EQ(headless.calls()[1].text, "");
}

// releaseImage forgets only its own handle's name. end forgets every name and sets ended.
TEST_F(HeadlessAssetTest, ReleasedAndEndedImagesLoseTheirNames) {
  int32_t first = headless.loadImage(sheet());
  int32_t second = headless.loadImage(sheet());
  headless.releaseImage(first);
  EXPECT_EQ(headless.imageName(first), "");
  EXPECT_EQ(headless.imageName(second), path("zeru.png"));
  headless.end();
  EXPECT_TRUE(headless.ended());
  EXPECT_EQ(headless.imageName(second), "");
}

TEST_F(HeadlessAssetTest, RenderingShowsTheLastFlippedFrame) {
  int32_t cells[3];
  ASSERT_EQ(headless.loadImageCells(sheet(), 3, 3, 1, 3, 2, cells), 0);
  // savePng fails while no frame has been flipped with rendering on.
  EXPECT_FALSE(headless.savePng(path("off.png"))) << "nothing rendered yet";
  headless.enableRendering(true);
  headless.processMessages();
  headless.clearScreen();
  headless.fillBox(0, 0, 10, 10, 0x123456);
  headless.drawImage(20, 0, cells[1]);
  // pixel reads the last flipped frame, not the one being drawn.
  EXPECT_EQ(headless.pixel(5, 5), 0u) << "not flipped yet";
  headless.flip();
  // A clear after the flip does not touch the shown frame. Cell 1 shows value 2 at x 20 but not at
  // x 23, which gives its width of 3. The opaque 0xFF000002 reads back as 2, so pixel drops alpha.
  // A coordinate off the frame reads 0.
  headless.clearScreen();
  EXPECT_EQ(headless.pixel(5, 5), 0x123456u);
  EXPECT_EQ(headless.pixel(20, 0), 2u);
  EXPECT_EQ(headless.pixel(23, 0), 0u);
  EXPECT_EQ(headless.pixel(-1, 0), 0u);

  // The saved PNG, reloaded and drawn through a plain Canvas, gives back the same pixel values.
  ASSERT_TRUE(headless.savePng(path("frame.png")));
  Canvas reloaded;
  int32_t frame = reloaded.loadImage(path("frame.png"));
  ASSERT_NE(frame, -1);
  reloaded.drawImage(0, 0, frame);
  EXPECT_EQ(reloaded.pixel(5, 5), 0x123456u);
  EXPECT_EQ(reloaded.pixel(20, 0), 2u);
  EXPECT_EQ(reloaded.pixel(639, 479), 0u);
}

// Drawing done while rendering is off is not kept: turning rendering on and flipping again shows
// an empty frame.
TEST_F(HeadlessAssetTest, WithoutRenderingNothingIsDrawn) {
  headless.fillBox(0, 0, 10, 10, 0xFFFFFF);
  headless.flip();
  EXPECT_EQ(headless.pixel(5, 5), 0u);
  headless.enableRendering(true);
  headless.flip();
  EXPECT_EQ(headless.pixel(5, 5), 0u);
}

}  // namespace
