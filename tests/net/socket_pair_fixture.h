#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "net/server_connection.h"
#include "tests/engine/log_capture.h"

// A connection whose server end is the other side of a socket pair that the
// test holds: what the test writes there arrives at the connection at once.
class SocketPairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    connection.adoptSocket(ends[0]);
    server_ = ends[1];
  }

  void TearDown() override { closeServerEnd(); }

  void serverSends(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(::write(server_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Everything the connection has sent so far.
  std::vector<uint8_t> serverReceives() {
    std::vector<uint8_t> bytes;
    uint8_t chunk[512];
    for (;;) {
      const ssize_t count = ::recv(server_, chunk, sizeof chunk, MSG_DONTWAIT);
      if (count <= 0) break;
      bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
  }

  void closeServerEnd() {
    if (server_ >= 0) ::close(server_);
    server_ = -1;
  }

  LogCapture log;
  ServerConnection connection;

 private:
  int server_ = -1;
};
