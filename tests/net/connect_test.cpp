/*
 * Tests ServerConnection::connectToServer against loopback listeners. A reachable host gets the
 * attempt and success logged, and the connection then exchanges two-byte units without blocking.
 * An unresolvable name or a refused port returns -1, logs the failure and leaves the state
 * Unreachable, and after that nothing more is sent, logged or received. Control bytes in a host
 * name reach the log escaped.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/server_connection.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback.h"

namespace {

struct ReachableCase {
  std::string name;
  std::string hostname;
  // Added to the listener's port: only the low 16 bits choose the port.
  int32_t portOffset;
  // Only the OtherLoopbackAddress case binds anywhere but 127.0.0.1.
  uint32_t listenerAddress = INADDR_LOOPBACK;
};

class ConnectTest : public ::testing::TestWithParam<ReachableCase> {};

TEST_P(ConnectTest, ConnectsToALoopbackListener) {
  LogCapture log;
  LoopbackListener listener(GetParam().listenerAddress);
  ServerConnection connection;
  // With 0x10000 added, a listener on port 40000 gives 105536; the log shows 105536, yet the
  // connect still reaches port 40000.
  const int32_t port = listener.port() + GetParam().portOffset;

  ASSERT_EQ(connection.connectToServer(GetParam().hostname, port), 0);
  EXPECT_EQ(log.text(), "サーバに接続 " + GetParam().hostname + ":" + std::to_string(port) +
                            "\nサーバへの接続が成功\n");

  const int server = listener.accept();
  ASSERT_GE(server, 0);
  // Non-blocking: nothing waiting returns at once.
  EXPECT_FALSE(connection.receiveUnit());
  connection.sendReady();
  // sendReady writes code 0x03 followed by a zero byte.
  EXPECT_EQ(readExactly(server, 2), (std::vector<uint8_t>{0x03, 0x00}));
  const uint8_t turnStart[] = {0x04, 0x00};
  ASSERT_EQ(::send(server, turnStart, sizeof turnStart, 0), 2);
  // receiveUnit returns at once, so the test spins until the two bytes have arrived.
  while (!connection.receiveUnit()) {
  }
  // The unit's first byte is the code the server sent.
  EXPECT_EQ(connection.unit()[0], 0x04);
  ::close(server);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ConnectTest,
                         ::testing::Values(ReachableCase{"DottedAddress", "127.0.0.1", 0},
                                           ReachableCase{"ResolvedName", "localhost", 0},
                                           ReachableCase{"PortAbove16Bits", "127.0.0.1", 0x10000},
                                           // Only this address listens: the connect
                                           // goes where the name resolved to.
                                           ReachableCase{"OtherLoopbackAddress", "127.0.0.2", 0,
                                                         0x7F000002}),
                         [](const auto& info) { return info.param.name; });

// A label longer than 63 bytes is refused by the resolver before it asks any
// name server.
const std::string kUnknownHost = std::string(70, 'x') + ".invalid";

struct UnknownHostCase {
  std::string name;
  std::string hostname;
  std::string logged;
};

class UnknownHostTest : public ::testing::TestWithParam<UnknownHostCase> {};

TEST_P(UnknownHostTest, IsReportedWithoutConnecting) {
  LogCapture log;
  ServerConnection connection;
  // Port 2424 is never contacted, since resolution fails first.
  EXPECT_EQ(connection.connectToServer(GetParam().hostname, 2424), -1);
  EXPECT_EQ(log.text(), "サーバに接続 " + GetParam().logged + ":2424\nerror:gethostbyname(" +
                            GetParam().logged + ")\n");
  EXPECT_EQ(connection.state(), ConnectionState::Unreachable);
}

// The host name comes from the settings file or the command line: its
// control bytes reach the log escaped.
INSTANTIATE_TEST_SUITE_P(
    Names, UnknownHostTest,
    ::testing::Values(
        UnknownHostCase{"Plain", kUnknownHost, kUnknownHost},
        UnknownHostCase{"TerminalTitle", "\x1b]2;pwned\x07" + kUnknownHost,
                        "\\x1b]2;pwned\\x07" + kUnknownHost},
        UnknownHostCase{"ClearScreen", "\x1b[2J" + kUnknownHost, "\\x1b[2J" + kUnknownHost},
        UnknownHostCase{"EightBitControl", "\xc2\x9b" + kUnknownHost, "\\xc2\\x9b" + kUnknownHost}),
    [](const auto& info) { return info.param.name; });

TEST(ConnectFailureTest, RefusedPortIsReported) {
  LogCapture log;
  LoopbackListener listener;
  const int32_t port = listener.port();
  // Closing the listener frees the port it held, so the connect to it is refused.
  listener.close();
  ServerConnection connection;
  EXPECT_EQ(connection.connectToServer("127.0.0.1", port), -1);
  EXPECT_EQ(log.text(),
            "サーバに接続 127.0.0.1:" + std::to_string(port) + "\nサーバへの接続が失敗\n");
  EXPECT_EQ(connection.state(), ConnectionState::Unreachable);
}

// After a failed connect nothing is sent, logged or received.
TEST(ConnectFailureTest, ConnectionWithoutServerStaysQuiet) {
  ServerConnection connection;
  {
    LogCapture ignored;
    // The failed connect's own log lines go to a capture that is thrown away, so the next capture
    // sees only what the calls below produce.
    connection.connectToServer(kUnknownHost, 2424);
  }
  LogCapture log;
  connection.sendNickname("Alice");
  connection.sendRandomMatchRequest();
  connection.sendReady();
  connection.sendKeepAlive();
  EXPECT_FALSE(connection.receiveUnit());
  EXPECT_EQ(connection.state(), ConnectionState::Unreachable);
  EXPECT_EQ(log.text(), "");
}

}  // namespace
