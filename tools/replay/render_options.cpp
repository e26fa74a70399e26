/*
 * Parses a render command's options through the shared command-line reader, then decides between
 * two outputs. One is a PNG, from --out with an optional --turn. The other is an animation, from
 * --animate with --delay, --from and --to. turnRangeProblem checks the chosen turns against the
 * match length later, because parsing does not yet know it.
 */
#include "tools/replay/render_options.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>

#include "base/command_line.h"
#include "install/install_layout.h"

namespace {

std::string defaultDataFolder() {
  if (std::filesystem::is_directory("data")) return "data";
  const std::filesystem::path executable = ownExecutable();
  if (const auto installed = installedDataFolder(executable)) return installed->string();
  // Falls back to the executable's grandparent folder. For example, /x/build/bin/tamadrop-replay
  // gives /x/build/data.
  return (executable.parent_path().parent_path() / "data").string();
}

constexpr const char* kTurnsExpected = "a number of turns from 0 on";

}  // namespace

ParsedRenderOptions parseRenderOptions(int count, const char* const* arguments) {
  ParsedRenderOptions parsed;
  RenderOptions& options = parsed.options;
  // Holds the defaults plus whatever --delay, --from and --to read. --delay must lie between
  // kMinDelayMs and kMaxDelayMs. The result is copied into options only when --animate is given.
  AnimationOptions animation;
  std::optional<std::string> animatePath;
  std::optional<std::string> dataFolder;
  // The help describes these options with the render commands.
  const CommandLineOption table[] = {
      {.name = "--turn",
       .placeholder = "N",
       .expected = kTurnsExpected,
       .read = numberInto<std::size_t>(options.turn)},
      {.name = "--out", .placeholder = "PNG", .read = textInto(options.outPath)},
      {.name = "--data", .placeholder = "DIR", .read = textInto(dataFolder)},
      {.name = "--animate", .placeholder = "WEBP", .read = textInto(animatePath)},
      {.name = "--delay",
       .placeholder = "MS",
       .expected = "milliseconds from " + std::to_string(AnimationOptions::kMinDelayMs) + " to " +
                   std::to_string(AnimationOptions::kMaxDelayMs),
       .read = numberInto<uint32_t>(animation.delayMs, AnimationOptions::kMinDelayMs,
                                    AnimationOptions::kMaxDelayMs)},
      {.name = "--from",
       .placeholder = "N",
       .expected = kTurnsExpected,
       .read = numberInto<std::size_t>(animation.from)},
      {.name = "--to",
       .placeholder = "M",
       .expected = kTurnsExpected,
       .read = numberInto<std::size_t>(animation.to)},
  };
  const CommandLineReading reading =
      readCommandLine(table, std::span(arguments, static_cast<std::size_t>(count)));
  if (!reading.error.empty()) {
    parsed.error = reading.error;
    return parsed;
  }
  // reading.given names the options that were given; this finds the first one that only an
  // animation uses.
  const auto animationOnly =
      std::find_if(reading.given.begin(), reading.given.end(), [](std::string_view option) {
        return option == "--delay" || option == "--from" || option == "--to";
      });
  if (animatePath) {
    // An animation writes every turn into its one file, so --out and --turn are refused.
    if (!options.outPath.empty() || options.turn) {
      parsed.error = "--animate draws every turn into its own file: leave out --out and --turn";
      return parsed;
    }
    // The animation's path travels in outPath.
    options.outPath = *animatePath;
    options.animation = animation;
  } else if (animationOnly != reading.given.end()) {
    parsed.error = std::string(*animationOnly) + " needs --animate";
    return parsed;
  } else if (options.outPath.empty()) {
    parsed.error = "render needs --out PNG or --animate WEBP";
    return parsed;
  }
  options.dataFolder = dataFolder ? *dataFolder : defaultDataFolder();
  return parsed;
}
std::string turnRangeProblem(const RenderOptions& options, std::size_t turns) {
  const std::string matchTurns = ": the match has " + std::to_string(turns) + " turns";
  // A --turn equal to the match length is allowed and draws the final position.
  if (options.turn && *options.turn > turns) {
    return "--turn " + std::to_string(*options.turn) + " is beyond the end" + matchTurns;
  }
  if (!options.animation) return "";
  const AnimationOptions& animation = *options.animation;
  // Without --to, the animation runs through the last turn.
  const std::size_t to = animation.to.value_or(turns);
  if (to > turns) return "--to " + std::to_string(to) + " is beyond the end" + matchTurns;
  if (animation.from > to) {
    return "--from " + std::to_string(animation.from) + " is after the last turn drawn, " +
           std::to_string(to);
  }
  // The frame count includes both ends: --from 0 --to 10 gives 11 frames. Since from ≤ to here,
  // the subtraction cannot wrap.
  if (to - animation.from + 1 > AnimationOptions::kMaxFrames) {
    return "an animation has at most " + std::to_string(AnimationOptions::kMaxFrames) +
           " frames, one per turn: choose fewer turns with --from and --to";
  }
  return "";
}
