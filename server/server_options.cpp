#include "server/server_options.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/parse_whole.h"

namespace {

// A positive number of seconds, whole or with a fraction, as milliseconds.
std::optional<std::chrono::milliseconds> parseSeconds(const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(seconds)) return std::nullopt;
  const double milliseconds = std::round(seconds * 1000.0);
  if (milliseconds < 1.0 || milliseconds > 1e12) return std::nullopt;
  return std::chrono::milliseconds(static_cast<int64_t>(milliseconds));
}

class Parser {
 public:
  Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  ParsedServerOptions run() {
    for (next_ = 1; next_ < argc_ && error_.empty();) readOption(argv_[next_++]);
    return {options_, error_};
  }

 private:
  void readOption(std::string_view option) {
    if (option == "-h" || option == "--help") {
      options_.help = true;
    } else if (option == "--version") {
      options_.version = true;
    } else if (option == "--port") {
      readValue(option, "a port from 0 to 65535", [this](const std::string& value) {
        const auto port = parseWhole<uint16_t>(value);
        if (port) options_.port = *port;
        return port.has_value();
      });
    } else if (option == "--bind") {
      readValue(option, "an IPv4 address", [this](const std::string& value) {
        in_addr address{};
        options_.bindAddress = value;
        return ::inet_pton(AF_INET, value.c_str(), &address) == 1;
      });
    } else if (option == "--idle-timeout") {
      readValue(option, "a positive number of seconds", [this](const std::string& value) {
        const auto timeout = parseSeconds(value);
        if (timeout) options_.idleTimeout = *timeout;
        return timeout.has_value();
      });
    } else if (option == "--drain-timeout") {
      readValue(option, "a positive number of seconds", [this](const std::string& value) {
        const auto timeout = parseSeconds(value);
        if (timeout) options_.drainTimeout = *timeout;
        return timeout.has_value();
      });
    } else if (option == "--metrics-port") {
      readValue(option, "a port from 0 to 65535", [this](const std::string& value) {
        options_.metricsPort = parseWhole<uint16_t>(value);
        return options_.metricsPort.has_value();
      });
    } else if (option == "--max-per-address") {
      readValue(option, "a number from 0 to 65535", [this](const std::string& value) {
        const auto limit = parseWhole<uint16_t>(value);
        if (limit) options_.maxPerAddress = *limit;
        return limit.has_value();
      });
    } else if (option == "--seed") {
      readValue(option, "a number from 0 to 4294967295", [this](const std::string& value) {
        options_.seed = parseWhole<uint32_t>(value);
        return options_.seed.has_value();
      });
    } else {
      error_ = "unknown option '" + std::string(option) + "'";
    }
  }

  template <typename Store>
  void readValue(std::string_view option, const char* expected, Store store) {
    if (next_ >= argc_) {
      error_ = std::string(option) + " needs a value";
      return;
    }
    const std::string value = argv_[next_++];
    if (!store(value))
      error_ = std::string(option) + " takes " + expected + ", not '" + value + "'";
  }

  int argc_;
  const char* const* argv_;
  int next_ = 1;
  ServerOptions options_;
  std::string error_;
};

}  // namespace

ParsedServerOptions parseServerOptions(int argc, const char* const* argv) {
  return Parser(argc, argv).run();
}
