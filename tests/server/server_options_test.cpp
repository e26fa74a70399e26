/*
 * Tests parseServerOptions on the command line of tamadrop-server: the defaults with no options,
 * the value read for each option, and the exact error text for each bad argument. parse puts a
 * program name in front, as argv holds one, so the cases list only options. A ParsedServerOptions
 * has an empty error on success, and its options are checked only then.
 */
#include "server/server_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/client_limits.h"

namespace {

ParsedServerOptions parse(std::vector<const char*> arguments) {
  // argv holds the program name first, as a real command line would.
  arguments.insert(arguments.begin(), "tamadrop-server");
  return parseServerOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ServerOptionsTest, DefaultsWithoutOptions) {
  const ParsedServerOptions parsed = parse({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.bindAddress, "127.0.0.1");
  EXPECT_EQ(parsed.options.port, 2424);
  EXPECT_EQ(parsed.options.idleTimeout, std::chrono::seconds(60));
  // seed and metricsPort are unset by default: no fixed seed and no metrics port.
  EXPECT_FALSE(parsed.options.seed);
  EXPECT_EQ(parsed.options.maxPerAddress, kDefaultMaxPerAddress);
  EXPECT_EQ(parsed.options.drainTimeout, std::chrono::minutes(10));
  EXPECT_FALSE(parsed.options.metricsPort);
  EXPECT_FALSE(parsed.options.help);
}

TEST(ServerOptionsTest, ReadsEveryOption) {
  const ParsedServerOptions parsed =
      parse({"--port", "0", "--bind", "0.0.0.0", "--idle-timeout", "1.5", "--seed", "4294967295",
             "--max-per-address", "0", "--drain-timeout", "0.25", "--metrics-port", "0"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.port, 0);
  EXPECT_EQ(parsed.options.bindAddress, "0.0.0.0");
  // 1.5 is read as 1500 ms, so durations keep fractions of a second.
  EXPECT_EQ(parsed.options.idleTimeout, std::chrono::milliseconds(1500));
  EXPECT_EQ(parsed.options.seed, 4294967295u);
  EXPECT_EQ(parsed.options.maxPerAddress, 0);
  EXPECT_EQ(parsed.options.drainTimeout, std::chrono::milliseconds(250));
  EXPECT_EQ(parsed.options.metricsPort, 0);
  EXPECT_EQ(parse({"--metrics-port", "9100"}).options.metricsPort, 9100);
  EXPECT_EQ(parse({"--max-per-address", "65535"}).options.maxPerAddress, 65535);
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_TRUE(parse({"-h"}).options.help);
}

TEST(ServerOptionsTest, SaysWhatIsWrong) {
  // Each case pairs arguments with the exact error: a missing value, a number out of range,
  // trailing non-digits, a zero, negative, infinite or empty duration, or an unknown word, with
  // the bad argument quoted.
  const std::pair<std::vector<const char*>, std::string> cases[] = {
      {{"--port"}, "--port needs a value"},
      {{"--port", "65536"}, "--port takes a port from 0 to 65535, not '65536'"},
      {{"--port", "-1"}, "--port takes a port from 0 to 65535, not '-1'"},
      {{"--port", "24x"}, "--port takes a port from 0 to 65535, not '24x'"},
      {{"--bind", "localhost"}, "--bind takes an IPv4 address, not 'localhost'"},
      {{"--idle-timeout", "0"}, "--idle-timeout takes a positive number of seconds, not '0'"},
      {{"--idle-timeout", "-5"}, "--idle-timeout takes a positive number of seconds, not '-5'"},
      {{"--idle-timeout", "inf"}, "--idle-timeout takes a positive number of seconds, not 'inf'"},
      {{"--idle-timeout", ""}, "--idle-timeout takes a positive number of seconds, not ''"},
      {{"--seed", "4294967296"}, "--seed takes a number from 0 to 4294967295, not '4294967296'"},
      {{"--max-per-address"}, "--max-per-address needs a value"},
      {{"--max-per-address", "65536"},
       "--max-per-address takes a number from 0 to 65535, not '65536'"},
      {{"--max-per-address", "-1"}, "--max-per-address takes a number from 0 to 65535, not '-1'"},
      {{"--max-per-address", "8x"}, "--max-per-address takes a number from 0 to 65535, not '8x'"},
      {{"--drain-timeout", "0"}, "--drain-timeout takes a positive number of seconds, not '0'"},
      {{"--drain-timeout", "10m"}, "--drain-timeout takes a positive number of seconds, not '10m'"},
      {{"--metrics-port"}, "--metrics-port needs a value"},
      {{"--metrics-port", "65536"}, "--metrics-port takes a port from 0 to 65535, not '65536'"},
      {{"--metrics-port", "-1"}, "--metrics-port takes a port from 0 to 65535, not '-1'"},
      {{"--verbose"}, "unknown option '--verbose'"},
      {{"2424"}, "unknown option '2424'"},
  };
  // Only the error is checked here; the options of a failed parse are not compared.
  for (const auto& [arguments, error] : cases) EXPECT_EQ(parse(arguments).error, error);
}

}  // namespace
