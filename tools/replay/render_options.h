#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The animation of `render --animate`: one frame per turn from the position
// after `from` turns to the one after `to` turns.
struct AnimationOptions {
  static constexpr uint32_t kDefaultDelayMs = 400;
  // Browsers show shorter frames slower than asked; ten seconds a turn is
  // already a still picture.
  static constexpr uint32_t kMinDelayMs = 20;
  static constexpr uint32_t kMaxDelayMs = 10000;
  // The final position stays this many delays, so that the end is seen
  // before the animation starts again.
  static constexpr uint32_t kFinalHoldDelays = 5;
  // Bounds the work a long match (or a hostile file) can cause.
  static constexpr std::size_t kMaxFrames = 2000;

  std::size_t from = 0;
  std::optional<std::size_t> to;  // none: the end of the match
  uint32_t delayMs = kDefaultDelayMs;
};

// What `tamadrop-replay render FILE ...` asks for, after FILE.
struct RenderOptions {
  std::optional<std::size_t> turn;            // none: the final position
  std::optional<AnimationOptions> animation;  // the whole match instead of one turn
  std::string outPath;                        // the PNG, or the animated WebP with --animate
  std::string dataFolder;                     // the artwork
};

struct ParsedRenderOptions {
  RenderOptions options;
  std::string error;  // why the command line is wrong; empty when it is right
};

// Without --data the artwork is "./data" when that folder exists, else the
// installed data folder when the tool is installed (see install_layout.h),
// else the data/ beside the folder of the program, which in a build tree
// leads to the source tree's artwork.
ParsedRenderOptions parseRenderOptions(int count, const char* const* arguments);

// Why the turns asked for do not fit a match of `turns` turns, or "".
std::string turnRangeProblem(const RenderOptions& options, std::size_t turns);
