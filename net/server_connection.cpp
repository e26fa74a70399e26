#include "net/server_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/log.h"

namespace {

// The phase in which the body of a message is read; Header for a message
// without a body, whose next unit is the next header.
ReceivePhase bodyPhase(uint8_t code) {
  switch (static_cast<ServerMessage>(code)) {
    case ServerMessage::OpponentName:
      return ReceivePhase::OpponentNameBody;
    case ServerMessage::NextTableMessage:
      return ReceivePhase::NextTableBody;
    case ServerMessage::EnemyAction:
      return ReceivePhase::EnemyActionBody;
    case ServerMessage::GameEnd:
      return ReceivePhase::GameEndBody;
    case ServerMessage::OjamaTableMessage:
      return ReceivePhase::OjamaTableBody;
    default:
      return ReceivePhase::Header;
  }
}

// Whatever the server sends, a unit fits the buffer.
static_assert(std::max({kHeaderSize, int32_t{UINT8_MAX}, kNextTableBodySize, kActionBodySize,
                        kGameEndBodySize, kOjamaTableBodySize}) <= kReceiveBufferSize);

// A dotted address as it stands, anything else through the resolver.
bool resolveIPv4(const std::string& hostname, in_addr& address) {
  if (inet_pton(AF_INET, hostname.c_str(), &address) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  if (getaddrinfo(hostname.c_str(), nullptr, &hints, &results) != 0 || results == nullptr) {
    return false;
  }
  address = reinterpret_cast<const sockaddr_in*>(results->ai_addr)->sin_addr;
  freeaddrinfo(results);
  return true;
}

// Non-blocking for polling once a frame. Without Nagle's delay an Action and
// the Ready after it leave at once instead of waiting for an acknowledgement.
void prepareForPolling(int socketHandle) {
  const int flags = fcntl(socketHandle, F_GETFL, 0);
  fcntl(socketHandle, F_SETFL, flags | O_NONBLOCK);
  const int noDelay = 1;
  setsockopt(socketHandle, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
}

}  // namespace

ServerConnection::ServerConnection() = default;

ServerConnection::~ServerConnection() {
  closeSocket();
}

int32_t ServerConnection::connectToServer(const std::string& hostname, int32_t port) {
  logLine("サーバに接続 " + hostname + ":" + std::to_string(port));
  closeSocket();
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);

  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port & 0xFFFF));
  if (!resolveIPv4(hostname, server.sin_addr)) {
    logPrintf("error:gethostbyname(%s)\n", hostname.c_str());
    closeSocket();
    return -1;
  }
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
    logLine("サーバへの接続が失敗");
    closeSocket();
    return -1;
  }
  logLine("サーバへの接続が成功");
  prepareForPolling(socket_);
  return 0;
}

void ServerConnection::adoptSocket(int socketHandle) {
  closeSocket();
  socket_ = socketHandle;
  prepareForPolling(socket_);
}

void ServerConnection::sendKeepAlive() {
  send(encodeKeepAlive());
}

std::string_view ServerConnection::sendNickname(std::string_view nickname) {
  const std::string_view sent = cutAtCharacter(nickname, kMaxNicknameBytes);
  if (sent.size() < nickname.size()) {
    logPrintf("ニックネームが長すぎるため%zuバイトから%zuバイトに切り詰め\n", nickname.size(),
              sent.size());
  }
  logLine("ニックネームを送信:" + std::string(sent));
  send(encodeNickname(sent));
  return sent;
}

void ServerConnection::sendRandomMatchRequest() {
  logLine("ランダムマッチに参加申請を送信");
  send(encodeRandomMatchRequest());
}

void ServerConnection::sendReady() {
  logLine("readyを送信");
  send(encodeReady());
}

void ServerConnection::sendAction(int32_t flag, int32_t column, int32_t rotation) {
  logPrintf("actionを送信(%d,%d,%d)\n", flag, column, rotation);
  send(encodeAction(flag, column, rotation));
}

bool ServerConnection::receiveUnit() {
  if (socket_ < 0 || closedByServer_) return false;
  while (receivedCount_ < expectedCount_) {
    const ssize_t received = ::recv(socket_, receiveBuffer_ + receivedCount_, 1, 0);
    if (received == 1) {
      ++receivedCount_;
      continue;
    }
    if (received < 0 && errno == EINTR) continue;
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    closedByServer_ = true;
    if (received == 0) {
      logLine("error:サーバが接続を閉じた");
    } else {
      logPrintf("error:サーバからの受信に失敗(%s)\n", std::strerror(errno));
    }
    return false;
  }
  return true;
}

void ServerConnection::advanceReceive() {
  const bool headerHandled = receivePhase_ == ReceivePhase::Header;
  receivedCount_ = 0;
  receivePhase_ = ReceivePhase::Header;
  expectedCount_ = kHeaderSize;
  if (!headerHandled) return;
  const std::optional<int32_t> bodySize = serverBodySize(receiveBuffer_[0], receiveBuffer_[1]);
  if (!bodySize) {
    logPrintf("未定義のメッセージ\n");
    return;
  }
  const ReceivePhase phase = bodyPhase(receiveBuffer_[0]);
  if (phase == ReceivePhase::Header) return;
  receivePhase_ = phase;
  expectedCount_ = *bodySize;
}

void ServerConnection::send(const MessageBytes& message) {
  if (socket_ < 0) return;
  // A peer that has gone must not end the game with SIGPIPE.
  ::send(socket_, message.data(), message.size(), MSG_NOSIGNAL);
}

void ServerConnection::closeSocket() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}
