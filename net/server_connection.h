#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/protocol.h"

constexpr int32_t kReceiveBufferSize = 1024;

// The game's TCP connection to the match server and the receiver that cuts
// the byte stream into units: a two-byte header, then the body it announces.
// A unit always starts at byte 0 of the buffer. The socket is closed when the
// connection is destroyed.
class ServerConnection {
 public:
  ServerConnection();
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  // Resolves the host (a dotted address is used as it is), connects with a
  // blocking connect and makes the socket non-blocking. 0 when connected,
  // -1 otherwise, each with its log line.
  int32_t connectToServer(const std::string& hostname, int32_t port);
  // Takes a socket that is already connected, for tests and tools that make
  // their own; it is made non-blocking and closed with the connection.
  void adoptSocket(int socketHandle);

  void sendKeepAlive();
  // Cuts a nickname longer than the message holds at a character boundary,
  // with a log line, and logs the nickname it sends; returns what it sent.
  std::string_view sendNickname(std::string_view nickname);
  void sendRandomMatchRequest();
  void sendReady();
  void sendAction(int32_t flag, int32_t column, int32_t rotation);

  // Reads what has arrived of the current unit; true when it is complete.
  // When the server has closed the connection, logs one "error:" line and
  // from then on reads nothing. Without a connected socket it reads nothing.
  bool receiveUnit();
  // After a complete unit was handled: sets up the next one.
  void advanceReceive();

  bool closedByServer() const { return closedByServer_; }
  ReceivePhase receivePhase() const { return receivePhase_; }
  // The complete unit: its bytes and how many there are.
  const uint8_t* unit() const { return receiveBuffer_; }
  int32_t unitSize() const { return receivedCount_; }

 private:
  void send(const MessageBytes& message);
  void closeSocket();

  int socket_ = -1;
  uint8_t receiveBuffer_[kReceiveBufferSize] = {};
  int32_t receivedCount_ = 0;
  int32_t expectedCount_ = kHeaderSize;
  ReceivePhase receivePhase_ = ReceivePhase::Header;
  bool closedByServer_ = false;
};
