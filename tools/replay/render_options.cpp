#include "tools/replay/render_options.h"

#include <filesystem>
#include <string_view>

#include "base/parse_whole.h"
#include "install/install_layout.h"

namespace {

std::string defaultDataFolder() {
  if (std::filesystem::is_directory("data")) return "data";
  if (const auto installed = installedDataFolder(ownExecutable())) return installed->string();
  return std::string(TAMADROP_SOURCE_DIR) + "/data";
}

bool takesValue(std::string_view option) {
  return option == "--turn" || option == "--out" || option == "--data" || option == "--animate" ||
         option == "--delay" || option == "--from" || option == "--to";
}

bool isAnimationOnly(std::string_view option) {
  return option == "--delay" || option == "--from" || option == "--to";
}

std::string turnsError(std::string_view option, std::string_view value) {
  return std::string(option) + " takes a number of turns from 0 on, not '" + std::string(value) +
         "'";
}

std::optional<uint32_t> parseDelay(std::string_view value) {
  const auto delay = parseWhole<uint32_t>(value);
  if (!delay || *delay < AnimationOptions::kMinDelayMs || *delay > AnimationOptions::kMaxDelayMs) {
    return std::nullopt;
  }
  return delay;
}

}  // namespace

ParsedRenderOptions parseRenderOptions(int count, const char* const* arguments) {
  ParsedRenderOptions parsed;
  RenderOptions& options = parsed.options;
  AnimationOptions animation;
  std::optional<std::string> animatePath;
  std::optional<std::string> dataFolder;
  std::string animationOnly;  // the first option that needs --animate
  for (int next = 0; next < count; next += 2) {
    const std::string_view option = arguments[next];
    if (!takesValue(option)) {
      parsed.error = "unknown option '" + std::string(option) + "'";
      return parsed;
    }
    if (next + 1 == count) {
      parsed.error = std::string(option) + " needs a value";
      return parsed;
    }
    const std::string_view value = arguments[next + 1];
    if (isAnimationOnly(option) && animationOnly.empty()) animationOnly = option;
    if (option == "--turn" || option == "--from" || option == "--to") {
      const auto turns = parseWhole<std::size_t>(value);
      if (!turns) {
        parsed.error = turnsError(option, value);
        return parsed;
      }
      if (option == "--turn") options.turn = turns;
      if (option == "--from") animation.from = *turns;
      if (option == "--to") animation.to = turns;
    } else if (option == "--delay") {
      const auto delay = parseDelay(value);
      if (!delay) {
        parsed.error = "--delay takes milliseconds from " +
                       std::to_string(AnimationOptions::kMinDelayMs) + " to " +
                       std::to_string(AnimationOptions::kMaxDelayMs) + ", not '" +
                       std::string(value) + "'";
        return parsed;
      }
      animation.delayMs = *delay;
    } else if (option == "--out") {
      options.outPath = value;
    } else if (option == "--animate") {
      animatePath = value;
    } else {
      dataFolder = value;
    }
  }
  if (animatePath) {
    if (!options.outPath.empty() || options.turn) {
      parsed.error = "--animate draws every turn into its own file: leave out --out and --turn";
      return parsed;
    }
    options.outPath = *animatePath;
    options.animation = animation;
  } else if (!animationOnly.empty()) {
    parsed.error = animationOnly + " needs --animate";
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
  if (options.turn && *options.turn > turns) {
    return "--turn " + std::to_string(*options.turn) + " is beyond the end" + matchTurns;
  }
  if (!options.animation) return "";
  const AnimationOptions& animation = *options.animation;
  const std::size_t to = animation.to.value_or(turns);
  if (to > turns) return "--to " + std::to_string(to) + " is beyond the end" + matchTurns;
  if (animation.from > to) {
    return "--from " + std::to_string(animation.from) + " is after the last turn drawn, " +
           std::to_string(to);
  }
  if (to - animation.from + 1 > AnimationOptions::kMaxFrames) {
    return "an animation has at most " + std::to_string(AnimationOptions::kMaxFrames) +
           " frames, one per turn: choose fewer turns with --from and --to";
  }
  return "";
}
