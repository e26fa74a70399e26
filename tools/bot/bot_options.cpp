#include "tools/bot/bot_options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ai/roster/opponent_by_name.h"
#include "base/parse_whole.h"

namespace {

constexpr int32_t kHighestPort = 65535;
constexpr std::array<std::string_view, 6> kValueOptions{"--host", "--port",       "--nickname",
                                                        "--ai",   "--replay-dir", "--games"};

std::optional<int32_t> parsePort(std::string_view text) {
  const std::optional<int32_t> value = parseWhole<int32_t>(text);
  if (!value || *value < 1 || *value > kHighestPort) return std::nullopt;
  return value;
}

// Stores the value of one option; the reason when the value is wrong.
std::string applyValue(BotOptions& options, std::string_view option, const std::string& value) {
  if (option == "--host") {
    options.host = value;
  } else if (option == "--nickname") {
    options.nickname = value;
  } else if (option == "--replay-dir") {
    options.replayDir = value;
  } else if (option == "--port") {
    options.port = parsePort(value);
    if (!options.port) return "--port takes a number from 1 to 65535, not '" + value + "'";
  } else if (option == "--games") {
    const std::optional<int32_t> games = parseWhole<int32_t>(value);
    if (!games || *games < 0) {
      return "--games takes a number from 0 (without end) to 2147483647, not '" + value + "'";
    }
    options.games = *games;
  } else if (isOpponentName(value)) {
    options.ai = value;
  } else {
    return "--ai takes " + opponentNameList() + ", not '" + value + "'";
  }
  return "";
}

}  // namespace

ParsedBotOptions parseBotOptions(int argc, const char* const* argv) {
  ParsedBotOptions parsed;
  for (int next = 1; next < argc && parsed.error.empty(); ++next) {
    const std::string_view option = argv[next];
    if (option == "-h" || option == "--help") {
      parsed.options.help = true;
    } else if (option == "--version") {
      parsed.options.version = true;
    } else if (std::find(kValueOptions.begin(), kValueOptions.end(), option) ==
               kValueOptions.end()) {
      parsed.error = "unknown option '" + std::string(option) + "'";
    } else if (next + 1 >= argc) {
      parsed.error = std::string(option) + " needs a value";
    } else {
      parsed.error = applyValue(parsed.options, option, argv[++next]);
    }
  }
  return parsed;
}
