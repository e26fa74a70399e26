/*
 * Parses the options that follow the file of a render command, in strict option-value pairs.
 * --turn must be a whole number, and --out must be present. A later copy of an option overrides an
 * earlier one. Without --data, the fallback ends at the folder under TAMADROP_SOURCE_DIR.
 */
#include "tools/render_options.h"

#include <filesystem>
#include <string_view>

#include "app/install_layout.h"
#include "tools/parse_whole.h"

namespace {

std::string defaultDataFolder() {
  if (std::filesystem::is_directory("data")) return "data";
  if (const auto installed = installedDataFolder(ownExecutable())) return installed->string();
  return std::string(TAMADROP_SOURCE_DIR) + "/data";
}

}  // namespace

ParsedRenderOptions parseRenderOptions(int count, const char* const* arguments) {
  ParsedRenderOptions parsed;
  RenderOptions& options = parsed.options;
  std::optional<std::string> dataFolder;
  // For example, "--out a.png --turn 3" reads pairs at indexes 0 and 2.
  for (int next = 0; next < count; next += 2) {
    const std::string_view option = arguments[next];
    if (option != "--turn" && option != "--out" && option != "--data") {
      parsed.error = "unknown option '" + std::string(option) + "'";
      return parsed;
    }
    // An option that comes last with no value after it.
    if (next + 1 == count) {
      parsed.error = std::string(option) + " needs a value";
      return parsed;
    }
    const std::string_view value = arguments[next + 1];
    if (option == "--turn") {
      options.turn = parseWhole<std::size_t>(value);
      if (!options.turn) {
        parsed.error = "--turn takes a number of turns from 0 on, not '" + std::string(value) + "'";
        return parsed;
      }
    } else if (option == "--out") {
      options.outPath = value;
    } else {
      dataFolder = value;
    }
  }
  if (options.outPath.empty()) {
    parsed.error = "render needs --out PNG";
    return parsed;
  }
  // The default folder is looked up only when the command line was right.
  options.dataFolder = dataFolder ? *dataFolder : defaultDataFolder();
  return parsed;
}
