// `tamadrop-replay render --animate`: the animated WebP, decoded with
// libwebp's own decoder, holds the picture of `render --turn N` for every
// turn of the range, each for the delay and the last one longer.

#include <webp/demux.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_kit.h"
#include "replay/replay_file.h"
#include "tests/support/replay_samples.h"
#include "tests/tools/replay/reference_screen.h"
#include "tests/tools/replay/render_tool_fixture.h"

namespace {

struct Frame {
  Screen screen;
  int endMs;  // when the next frame begins
};

struct Animation {
  bool decoded = false;
  uint32_t loopCount = 0;
  std::vector<Frame> frames;
};

Animation decodeWebp(const std::string& bytes) {
  Animation animation;
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return animation;
  options.color_mode = MODE_RGBA;
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder == nullptr) return animation;
  WebPAnimInfo info;
  if (WebPAnimDecoderGetInfo(decoder, &info) && info.canvas_width == kScreenWidth &&
      info.canvas_height == kScreenHeight) {
    animation.decoded = true;
    animation.loopCount = info.loop_count;
    uint8_t* rgba = nullptr;
    int endMs = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder) &&
           WebPAnimDecoderGetNext(decoder, &rgba, &endMs)) {
      Frame frame{Screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight), endMs};
      for (std::size_t pixel = 0; pixel < frame.screen.size(); ++pixel) {
        const uint8_t* p = rgba + pixel * 4;
        frame.screen[pixel] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      }
      animation.frames.push_back(std::move(frame));
    }
  }
  WebPAnimDecoderDelete(decoder);
  return animation;
}

class ReplayAnimationTest : public RenderToolTest {
 protected:
  static void writeReplay(const std::string& path, const ReplayData& replay) {
    const std::vector<uint8_t> bytes = encodeReplay(replay);
    writeFile(path, std::string(bytes.begin(), bytes.end()));
  }
  // long.rep: one turn more than an animation may have frames.
  static void writeLongReplay() { writeReplay("long.rep", sampleReplay("a", "b", 2001)); }
};

// What the animation must show: the screen after each turn for the delay,
// the last one five times as long. A turn that leaves the screen as it was
// lengthens the frame before it instead of adding one.
std::vector<Frame> expectedFrames(const ReplayData& replay, std::size_t from, std::size_t to,
                                  int delayMs) {
  std::vector<Frame> frames;
  for (std::size_t turn = from; turn <= to; ++turn) {
    const int shownMs = turn == to ? 5 * delayMs : delayMs;
    Screen screen = referenceScreen(replay, turn);
    if (!frames.empty() && frames.back().screen == screen) {
      frames.back().endMs += shownMs;
    } else {
      const int startMs = frames.empty() ? 0 : frames.back().endMs;
      frames.push_back({std::move(screen), startMs + shownMs});
    }
  }
  return frames;
}

// The opening of a golden match, then two turns in which both pass; the
// second leaves the screen as it was.
ReplayData openingThenPasses() {
  ReplayData replay;
  EXPECT_EQ(readReplayFile((kGoldenDir / "OldAI_vs_TeikeiAI_7.rep").string(), replay), 0);
  replay.history1.resize(4);
  replay.history2.resize(4);
  const Action pass{0, 0, 0};
  for (int turn = 0; turn < 2; ++turn) {
    replay.history1.push_back(pass);
    replay.history2.push_back(pass);
  }
  return replay;
}

// The whole of a short match, a range of a golden one, and the last two
// turns of a golden one with the longest delay.
TEST_F(ReplayAnimationTest, ShowsTheScreenOfEveryTurnOfTheRangeForItsDelay) {
  const std::string vsTeikei = (kGoldenDir / "OldAI_vs_TeikeiAI_7.rep").string();
  const std::size_t vsTeikeiTurns = golden("OldAI_vs_TeikeiAI_7.rep").history1.size();
  writeReplay("short.rep", openingThenPasses());
  const struct {
    std::string replay;
    std::string options;
    std::size_t from;
    std::size_t to;
    int delayMs;
    std::size_t frames;
  } cases[] = {
      {"short.rep", "", 0, 6, 400, 6},
      {vsTeikei, "--from 5 --to 8 --delay 20", 5, 8, 20, 4},
      {vsTeikei, "--delay 10000 --from " + std::to_string(vsTeikeiTurns - 1), vsTeikeiTurns - 1,
       vsTeikeiTurns, 10000, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replay + " " + c.options);
    const ToolRun render = run("render '" + c.replay + "' --animate match.webp " + c.options);
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err, "");
    const Animation animation = decodeWebp(readFile("match.webp"));
    ASSERT_TRUE(animation.decoded) << "no 640 x 480 animated WebP";
    EXPECT_EQ(animation.loopCount, 0u) << "it does not loop for ever";
    ReplayData replay;
    ASSERT_EQ(readReplayFile(c.replay, replay), 0);
    const std::vector<Frame> expected = expectedFrames(replay, c.from, c.to, c.delayMs);
    ASSERT_EQ(expected.size(), c.frames) << "the case no longer shows what it is meant to";
    ASSERT_EQ(animation.frames.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
      SCOPED_TRACE("frame " + std::to_string(index));
      EXPECT_EQ(differingPixels(animation.frames[index].screen, expected[index].screen), 0);
      EXPECT_EQ(animation.frames[index].endMs, expected[index].endMs);
    }
  }
}

TEST_F(ReplayAnimationTest, RefusesWhatDoesNotFitWithOneLineAndNoFile) {
  std::filesystem::create_directory("empty");
  const std::string replay = goldenPath("OldAI_vs_random_7.rep");
  const std::size_t turns = golden("OldAI_vs_random_7.rep").history1.size();
  const std::string beyondTheEnd = std::to_string(turns + 1);
  writeLongReplay();
  const std::string animate = "render " + replay + " --animate match.webp";
  expectRefused({
      {animate + " --delay 19", 2},
      {animate + " --delay 10001", 2},
      {animate + " --delay 4294967696", 2},
      {animate + " --delay 1e3", 2},
      {animate + " --delay", 2},
      {animate + " --from -1", 2},
      {animate + " --to " + beyondTheEnd, 2},
      {animate + " --from " + beyondTheEnd, 2},
      {animate + " --from 10 --to 9", 2},
      {animate + " --turn 3", 2},
      {animate + " --out screen.png", 2},
      {animate + " --data empty", 2},
      {"render " + replay + " --delay 400 --out match.webp", 2},
      {"render " + replay + " --to " + std::to_string(turns) + " --out match.webp", 2},
      {"render long.rep --animate match.webp", 2},
      {"render " + replay + " --animate no-such-folder/match.webp", 1},
  });
}

// Only the frame count is refused: a long match animates in parts.
TEST_F(ReplayAnimationTest, ALongMatchIsAnimatedInParts) {
  writeLongReplay();
  const ToolRun part = run("render long.rep --animate part.webp --from 1995 --to 2001");
  ASSERT_EQ(part.status, 0) << part.err;
  EXPECT_EQ(decodeWebp(readFile("part.webp")).frames.size(), 7u);
}

}  // namespace
