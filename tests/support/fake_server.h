#pragma once

#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "protocol/protocol.h"
#include "tests/support/loopback.h"

// A match server played by the test on the loopback interface: it listens on
// a free port, takes one client, writes the server's bytes and reads back what
// the client sent.
class FakeServer {
 public:
  FakeServer() = default;
  ~FakeServer() { closeClient(); }
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  int32_t port() const { return listener_.port(); }

  // The settings file that sends the game here.
  void writeSettings(const std::string& nickname, const std::string& path = "setting.ini") const {
    std::ofstream(path) << "[NETWORK]\nPORT=" << port()
                        << "\nHOSTNAME=127.0.0.1\nNICKNAME=" << nickname << "\n";
  }

  // Takes the client whose connect the listener has queued; waits at most
  // `timeoutMs` for it.
  bool acceptClient(int timeoutMs = 5000) {
    client_ = listener_.accept(timeoutMs);
    if (client_ < 0) return false;
    // Each write of the test goes out at once, not held back behind the last.
    const int on = 1;
    ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
  }

  void send(const MessageBytes& bytes) { sendAll(bytes); }
  // Several messages in one write, so that they arrive together.
  void send(std::initializer_list<MessageBytes> messages) { sendAll(concat(messages)); }

  // Every byte the client has sent since the last call, read until nothing
  // more has come for `quietMs`.
  MessageBytes sent(int quietMs = 100) {
    MessageBytes bytes;
    pollfd readable{client_, POLLIN, 0};
    while (::poll(&readable, 1, quietMs) == 1) {
      uint8_t buffer[512];
      const ssize_t count = ::recv(client_, buffer, sizeof buffer, 0);
      if (count <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
  }

  // Waits up to `timeoutMs` until at least `count` bytes have come.
  MessageBytes sentAtLeast(std::size_t count, int timeoutMs = 5000) {
    MessageBytes bytes;
    for (int waited = 0; bytes.size() < count && waited < timeoutMs; waited += 50) {
      const MessageBytes more = sent(50);
      bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
  }

  // Whether the client has closed its end; waits at most `timeoutMs`.
  bool clientHasClosed(int timeoutMs = 5000) {
    pollfd readable{client_, POLLIN, 0};
    uint8_t byte = 0;
    return ::poll(&readable, 1, timeoutMs) == 1 && ::recv(client_, &byte, 1, 0) == 0;
  }

  void closeClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
  }

 private:
  void sendAll(const MessageBytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t count = ::send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (count <= 0) {
        ADD_FAILURE() << "the fake server could not write";
        return;
      }
      done += static_cast<std::size_t>(count);
    }
  }

  LoopbackListener listener_;
  int client_ = -1;
};
