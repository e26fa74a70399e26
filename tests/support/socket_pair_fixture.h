#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "net/server_connection.h"
#include "tests/support/log_capture.h"

// The server end of a socket pair whose other end a connection has taken:
// what the test writes there arrives at the connection at once.
class ServerEndTest : public ::testing::Test {
 protected:
  void TearDown() override { closeServerEnd(); }

  void connect(ServerConnection& connection) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    connection.adoptSocket(ends[0]);
    client_ = ends[0];
    server_ = ends[1];
  }

  void serverSends(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(::write(server_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Everything the connection has sent so far.
  std::vector<uint8_t> serverReceives() {
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    for (;;) {
      const ssize_t count = ::recv(server_, chunk, sizeof chunk, MSG_DONTWAIT);
      if (count <= 0) break;
      bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
  }

  // Whether the connection has closed its end, once everything it sent has
  // been read.
  bool clientHasClosed() {
    uint8_t byte = 0;
    return ::recv(server_, &byte, 1, MSG_DONTWAIT) == 0;
  }

  // Writes filler bytes into the connection's own socket until it takes no
  // more, as if the server had stopped reading; returns how many it took.
  std::size_t fillTowardsServer(uint8_t filler) {
    const std::vector<uint8_t> chunk(4096, filler);
    std::size_t taken = 0;
    for (;;) {
      const ssize_t count = ::send(client_, chunk.data(), chunk.size(), MSG_DONTWAIT);
      if (count <= 0) break;
      taken += static_cast<std::size_t>(count);
    }
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    return taken;
  }

  void closeServerEnd() {
    if (server_ >= 0) ::close(server_);
    server_ = -1;
  }

  LogCapture log;

 private:
  int client_ = -1;
  int server_ = -1;
};

class SocketPairTest : public ServerEndTest {
 protected:
  void SetUp() override { connect(connection); }

  ServerConnection connection;
};
