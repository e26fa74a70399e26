/*
 * Turns tamadrop-server's command line into ServerOptions and builds its --help text. Parser walks
 * the arguments from index 1, one option at a time. An option with a value calls readValue, which
 * takes the next argument and hands it to a lambda that stores the value and reports whether it
 * was valid. The first error stops the walk, and the options gathered so far come back with it.
 * serverHelp splices the limit constants into its text, so the numbers it prints follow those
 * constants.
 */
#include "tools/server/server_options.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "tools/parse_whole.h"

namespace {

// A positive number of seconds, whole or with a fraction, as milliseconds.
std::optional<std::chrono::milliseconds> parseSeconds(const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // Empty text, trailing characters (end not at the terminator), infinity and NaN are all refused.
  if (text.empty() || *end != '\0' || !std::isfinite(seconds)) return std::nullopt;
  // Rounded to whole milliseconds: "1.5" gives 1500, and "0.0004" gives 0, which the next check
  // refuses.
  const double milliseconds = std::round(seconds * 1000.0);
  // Zero, negative and sub-millisecond values fall below 1 ms and are refused, as is anything past
  // 1e12 ms.
  if (milliseconds < 1.0 || milliseconds > 1e12) return std::nullopt;
  return std::chrono::milliseconds(static_cast<int64_t>(milliseconds));
}

class Parser {
 public:
  Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  ParsedServerOptions run() {
    // next_ is advanced before readOption, so readValue finds the option's value at next_. The
    // loop ends at the first error.
    for (next_ = 1; next_ < argc_ && error_.empty();) readOption(argv_[next_++]);
    return {options_, error_};
  }

 private:
  void readOption(std::string_view option) {
    if (option == "-h" || option == "--help") {
      // Help and version only set flags; the rest of the line is still parsed, and an error there
      // is still reported.
      options_.help = true;
    } else if (option == "--version") {
      options_.version = true;
    } else if (option == "--port") {
      readValue(option, "a port from 0 to 65535", [this](const std::string& value) {
        // The port is stored only when it parses, and the lambda's result tells readValue whether
        // to report an error.
        const auto port = parseWhole<uint16_t>(value);
        if (port) options_.port = *port;
        return port.has_value();
      });
    } else if (option == "--bind") {
      readValue(option, "an IPv4 address", [this](const std::string& value) {
        in_addr address{};
        // The text is kept as given; inet_pton only checks that it is a dotted IPv4 address, and
        // the parsed form is dropped.
        options_.bindAddress = value;
        return ::inet_pton(AF_INET, value.c_str(), &address) == 1;
      });
    } else if (option == "--idle-timeout") {
      readValue(option, "a positive number of seconds", [this](const std::string& value) {
        const auto timeout = parseSeconds(value);
        if (timeout) options_.idleTimeout = *timeout;
        return timeout.has_value();
      });
    } else if (option == "--max-per-address") {
      readValue(option, "a number from 0 to 65535", [this](const std::string& value) {
        const auto limit = parseWhole<uint16_t>(value);
        if (limit) options_.maxPerAddress = *limit;
        return limit.has_value();
      });
    } else if (option == "--seed") {
      readValue(option, "a number from 0 to 4294967295", [this](const std::string& value) {
        // A failed parse leaves seed empty and also supplies the false result.
        options_.seed = parseWhole<uint32_t>(value);
        return options_.seed.has_value();
      });
    } else {
      // Any argument not matched above, a stray value included, ends parsing with this error.
      error_ = "unknown option '" + std::string(option) + "'";
    }
  }

  template <typename Store>
  void readValue(std::string_view option, const char* expected, Store store) {
    // An option given as the last argument has no value.
    if (next_ >= argc_) {
      error_ = std::string(option) + " needs a value";
      return;
    }
    const std::string value = argv_[next_++];
    // The message quotes the value, e.g. "--port takes a port from 0 to 65535, not 'x'".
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

std::string serverHelp() {
  // Generic, so it formats each limit constant whatever its integer type.
  const auto number = [](auto value) { return std::to_string(value); };
  // The first literal is wrapped in std::string so that `+` can join it to the to_string results.
  return std::string(
             "usage: tamadrop-server [OPTIONS]\n"
             "\n"
             "Pairs the players that ask for a random match, two by two in the order\n"
             "they ask, and runs their matches: it sends both the same tables, relays\n"
             "each Action to the opponent and resolves every turn itself.\n"
             "\n"
             "Options:\n"
             "  --port N              listen on TCP port N (default 2424; 0 picks a free\n"
             "                        port)\n"
             "  --bind ADDRESS        listen on this IPv4 address (default 127.0.0.1;\n"
             "                        0.0.0.0 for every interface)\n"
             "  --idle-timeout SECS   drop a client that sends nothing for SECS seconds\n"
             "                        (default 60; fractions allowed)\n"
             "  --seed N              match k (counting from 0) gets the NextTable drawn\n"
             "                        from N + k, so runs can be repeated; without it\n"
             "                        every table is random\n"
             "  --max-per-address N   refuse new connections from an address that has\n"
             "                        N open; 0 for no limit. Behind a load balancer\n"
             "                        every client has the balancer's address: give 0\n"
             "                        there and let the balancer limit each source\n"
             "                        address. Default: ") +
         number(kDefaultMaxPerAddress) +
         "\n"
         "  -h, --help            show this text\n"
         "  --version             print the version\n"
         "\n"
         "Limits: a client that goes past one of these is dropped, and its\n"
         "opponent wins. A game needs one or two Actions a turn and one Nickname\n"
         "a match.\n"
         "  Actions in one turn                     " +
         number(kMaxActionsPerTurn) +
         "\n"
         "  Nicknames for one match                 " +
         number(kMaxNicknamesPerMatch) +
         "\n"
         "  KiB sent to it that it leaves unread    " +
         number(kMaxPendingOutput / 1024) +
         "\n"
         "A refused connection is closed at once. Each address gets at most one\n"
         "line about refusals in " +
         number(kRefusalLogInterval.count()) +
         " s; a later line counts the refusals since.\n"
         "\n"
         "The first line on standard output is \"listening on ADDRESS:PORT\"; one\n"
         "line follows for every connection, match and drop. SIGINT or SIGTERM\n"
         "closes every connection and ends the server with status 0.\n"
         "\n"
         "Exit status: 0 after a signal, --help or --version, 1 when the port\n"
         "cannot be opened, 2 for a wrong command line (one line on standard error\n"
         "says why).\n";
}

ParsedServerOptions parseServerOptions(int argc, const char* const* argv) {
  return Parser(argc, argv).run();
}
