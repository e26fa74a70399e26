/*
 * Parses the server's command line into ServerOptions through one table of options. Each entry
 * carries an option's name, placeholder, help and expected form, and a reader that checks a value
 * and writes it into the options the table was built over. parseServerOptions builds the table
 * over the result it returns. serverOptionHelp builds the same table over a throwaway to print the
 * help lines, so the help and the parser share one source.
 */
#include "server/server_options.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/command_line.h"

namespace {

constexpr std::size_t kHelpColumn = 24;

// A positive number of seconds, whole or with a fraction, as milliseconds.
std::optional<std::chrono::milliseconds> parseSeconds(const std::string& text) {
  char* end = nullptr;
  // strtod also takes forms such as "1e2". Refusing when end is not at the terminator turns away
  // trailing text such as "5s". The empty string is tested first, because strtod would leave end
  // at its start, which is already the terminator. isfinite refuses "inf" and "nan".
  const double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(seconds)) return std::nullopt;
  // Rounded to whole milliseconds before the range check: "0.0004" rounds to 0 and is refused,
  // "0.0006" gives 1 ms, and negatives fall below 1 too. The upper bound keeps the cast to int64_t
  // in range.
  const double milliseconds = std::round(seconds * 1000.0);
  if (milliseconds < 1.0 || milliseconds > 1e12) return std::nullopt;
  return std::chrono::milliseconds(static_cast<int64_t>(milliseconds));
}

OptionValueReader secondsInto(std::chrono::milliseconds& target) {
  // The reader holds a reference to the options field, so the table must not outlive the options
  // it was built over. On a bad value the target keeps its default.
  return [&target](const std::string& value) {
    const auto timeout = parseSeconds(value);
    if (timeout) target = *timeout;
    return timeout.has_value();
  };
}

OptionValueReader ipv4AddressInto(std::string& target) {
  return [&target](const std::string& value) {
    in_addr address{};
    // inet_pton with AF_INET returns 1 only for a dotted-decimal IPv4 address. The text is kept as
    // given, not the parsed form.
    if (::inet_pton(AF_INET, value.c_str(), &address) != 1) return false;
    target = value;
    return true;
  };
}

// The help strings carry their own line breaks, which line up with the column set by kHelpColumn.
std::vector<CommandLineOption> optionTable(ServerOptions& options) {
  return {
      {.name = "--port",
       .placeholder = "N",
       .help = "listen on TCP port N (default 2424; 0 picks a free\nport)",
       .expected = "a port from 0 to 65535",
       .read = numberInto<uint16_t>(options.port)},
      {.name = "--bind",
       .placeholder = "ADDRESS",
       .help = "listen on this IPv4 address (default 127.0.0.1;\n"
               "0.0.0.0 for every interface)",
       .expected = "an IPv4 address",
       .read = ipv4AddressInto(options.bindAddress)},
      {.name = "--idle-timeout",
       .placeholder = "SECS",
       .help = "drop a client that sends nothing for SECS seconds\n"
               "(default 60; fractions allowed)",
       .expected = "a positive number of seconds",
       .read = secondsInto(options.idleTimeout)},
      {.name = "--seed",
       .placeholder = "N",
       .help = "match k (counting from 0) gets the NextTable drawn\n"
               "from N + k, so runs can be repeated; without it\n"
               "every table is random",
       .expected = "a number from 0 to 4294967295",
       .read = numberInto<uint32_t>(options.seed)},
      {.name = "--max-per-address",
       .placeholder = "N",
       .help = "refuse new connections from an address that has\n"
               "N open; 0 for no limit. Behind a load balancer\n"
               "every client has the balancer's address: give 0\n"
               "there and let the balancer limit each source\n"
               "address. Default: " +
               std::to_string(kDefaultMaxPerAddress),
       .expected = "a number from 0 to 65535",
       .read = numberInto<uint16_t>(options.maxPerAddress)},
      {.name = "--drain-timeout",
       .placeholder = "SECS",
       .help = "the longest a drain (SIGTERM) waits for the\n"
               "matches to end (default 600; fractions allowed)",
       .expected = "a positive number of seconds",
       .read = secondsInto(options.drainTimeout)},
      {.name = "--metrics-port",
       .placeholder = "N",
       .help = "serve /healthz and /metrics over HTTP on TCP port\n"
               "N of the --bind address (default: none; 0 picks a\n"
               "free port)",
       .expected = "a port from 0 to 65535",
       .read = numberInto<uint16_t>(options.metricsPort)},
      helpOption([&options] { options.help = true; }),
      versionOption([&options] { options.version = true; }),
  };
}

}  // namespace

ParsedServerOptions parseServerOptions(int argc, const char* const* argv) {
  ParsedServerOptions parsed;
  // argv[0], the program's name, is skipped. Only the error is taken from the result, because the
  // readers write each value straight into parsed.options as they run.
  parsed.error = readCommandLine(optionTable(parsed.options),
                                 std::span(argv + 1, static_cast<std::size_t>(argc - 1)))
                     .error;
  return parsed;
}

std::string serverOptionHelp() {
  // unused only gives the readers something to refer to; the table is read here for its names and
  // help.
  ServerOptions unused;
  return helpLines(optionTable(unused), kHelpColumn);
}
