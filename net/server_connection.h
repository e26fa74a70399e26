#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/host_resolver.h"
#include "protocol/protocol.h"

constexpr int32_t kReceiveBufferSize = 1024;
// What may wait to be sent while the server reads nothing: hundreds of turns'
// worth of messages. Past it the connection counts as lost.
constexpr std::size_t kMaxUnsentBytes = 4096;
// How long resolving the host and connecting may take together; a server
// that takes the connect but never completes it would otherwise hold the
// attempt for minutes.
constexpr uint32_t kConnectTimeLimitMs = 10000;

// Where the connection stands. Unreachable, Finished and Lost are final:
// nothing more is sent or read.
enum class ConnectionState : int32_t {
  Idle,         // no connect tried yet
  Connecting,   // resolving the host or waiting for the connect
  Unreachable,  // the connect failed
  Open,
  Finished,  // closed by the game once the match had ended
  Lost,      // closed by the server, a failed receive or send, or a malformed message
};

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

  // Starts resolving the host and, once its address is known, a
  // non-blocking connect; pollConnect carries the attempt on. Logs the
  // server's address, and a failure that shows at once with its log line.
  void beginConnect(const std::string& hostname, int32_t port, uint32_t nowMs,
                    uint32_t timeLimitMs = kConnectTimeLimitMs);
  // Carries the attempt on without waiting and returns the state: Open with
  // the line of the successful connect, Unreachable with the line of the
  // failed step (resolving or connecting), also once `timeLimitMs` has
  // passed since beginConnect. Does nothing unless Connecting.
  ConnectionState pollConnect(uint32_t nowMs);
  // beginConnect and pollConnect on the steady clock, waiting on the sockets
  // in between: returns within the time limit, 0 when connected, -1
  // otherwise, each with its log line.
  int32_t connectToServer(const std::string& hostname, int32_t port,
                          uint32_t timeLimitMs = kConnectTimeLimitMs);
  // Takes a socket that is already connected, for tests and tools that make
  // their own; it is made non-blocking and closed with the connection.
  void adoptSocket(int socketHandle);

  // The senders do nothing, and log nothing, unless the connection is open.
  // What the socket does not take at once waits and leaves first with the
  // next send or sendUnsent.
  void sendKeepAlive();
  // Cuts a nickname longer than the message holds at a character boundary,
  // with a log line, and logs the nickname it sends; returns what it sent.
  std::string_view sendNickname(std::string_view nickname);
  void sendRandomMatchRequest();
  void sendReady();
  void sendAction(int32_t flag, int32_t column, int32_t rotation);
  void sendUnsent();

  // Reads what has arrived of the current unit; true when it is complete.
  // Reads nothing unless the connection is open; a server that closes the
  // connection or a failed receive loses it.
  bool receiveUnit();
  // After a complete unit was handled: sets up the next one.
  void advanceReceive();

  // Closes the connection after the end of the match, without a log line.
  void finish();
  // Closes an open connection as lost with its one log line, which starts
  // with "error:"; does nothing once the connection is no longer open.
  void loseConnection(std::string_view errorLine);

  ConnectionState state() const { return state_; }
  bool isOpen() const { return state_ == ConnectionState::Open; }
  ReceivePhase receivePhase() const { return receivePhase_; }
  // The complete unit: its bytes and how many there are.
  const uint8_t* unit() const { return receiveBuffer_; }
  int32_t unitSize() const { return receivedCount_; }

 private:
  void send(const MessageBytes& message);
  void startConnect();
  void checkConnect();
  void failResolving();
  void failConnecting();
  void waitForConnectProgress(uint32_t nowMs) const;
  void open(int socketHandle);
  void closeSocket();

  int socket_ = -1;
  ConnectionState state_ = ConnectionState::Idle;
  HostResolver resolver_;
  std::string hostnameForLog_;
  sockaddr_in server_{};
  uint32_t connectDeadline_ = 0;
  std::vector<uint8_t> unsent_;
  uint8_t receiveBuffer_[kReceiveBufferSize] = {};
  int32_t receivedCount_ = 0;
  int32_t expectedCount_ = kHeaderSize;
  ReceivePhase receivePhase_ = ReceivePhase::Header;
};
