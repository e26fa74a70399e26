#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "protocol/protocol.h"
#include "tests/support/loopback.h"

// A game played by a test over a blocking loopback socket: it sends exactly
// the bytes it is given and reads back exactly as many as it asks for, giving
// up after a few seconds so that a fault fails the test instead of hanging it.
class ScriptedClient {
 public:
  explicit ScriptedClient(uint16_t port);
  ~ScriptedClient();
  ScriptedClient(const ScriptedClient&) = delete;
  ScriptedClient& operator=(const ScriptedClient&) = delete;

  void send(const MessageBytes& bytes);
  // Nickname (when given) and RandomMatchRequest, as the game sends them.
  void join(std::string_view nickname);
  void joinWithoutName();
  // The next `count` bytes; fewer when the server closed or went quiet.
  MessageBytes receive(std::size_t count);
  // The next whole server message; what came of it when the server closed,
  // went quiet or sent a code it never sends.
  MessageBytes receiveMessage();
  // Whether the server closes the connection, skipping what comes before.
  bool closedByServer();
  void close();
  std::size_t bytesSent() const { return sent_; }
  std::size_t bytesReceived() const { return received_; }

 private:
  int socket_ = -1;
  std::size_t sent_ = 0;
  std::size_t received_ = 0;
};
