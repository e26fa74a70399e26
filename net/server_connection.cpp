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

#include "base/log.h"
#include "base/outside_text.h"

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
  logLine("サーバに接続 " + escapedForLog(hostname) + ":" + std::to_string(port));
  closeSocket();
  state_ = ConnectionState::Unreachable;

  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port & 0xFFFF));
  if (!resolveIPv4(hostname, server.sin_addr)) {
    logPrintf("error:gethostbyname(%s)\n", escapedForLog(hostname).c_str());
    return -1;
  }
  const int socketHandle = ::socket(AF_INET, SOCK_STREAM, 0);
  if (::connect(socketHandle, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
    logLine("サーバへの接続が失敗");
    if (socketHandle >= 0) ::close(socketHandle);
    return -1;
  }
  logLine("サーバへの接続が成功");
  open(socketHandle);
  return 0;
}

void ServerConnection::adoptSocket(int socketHandle) {
  closeSocket();
  open(socketHandle);
}

void ServerConnection::sendKeepAlive() {
  send(encodeKeepAlive());
}

std::string_view ServerConnection::sendNickname(std::string_view nickname) {
  if (!isOpen()) return {};
  const std::string_view sent = cutAtCharacter(nickname, kMaxNicknameBytes);
  if (sent.size() < nickname.size()) {
    logPrintf("ニックネームが長すぎるため%zuバイトから%zuバイトに切り詰め\n", nickname.size(),
              sent.size());
  }
  logLine("ニックネームを送信:" + escapedForLog(sent));
  send(encodeNickname(sent));
  return sent;
}

void ServerConnection::sendRandomMatchRequest() {
  if (!isOpen()) return;
  logLine("ランダムマッチに参加申請を送信");
  send(encodeRandomMatchRequest());
}

void ServerConnection::sendReady() {
  if (!isOpen()) return;
  logLine("readyを送信");
  send(encodeReady());
}

void ServerConnection::sendAction(int32_t flag, int32_t column, int32_t rotation) {
  if (!isOpen()) return;
  logPrintf("actionを送信(%d,%d,%d)\n", flag, column, rotation);
  send(encodeAction(flag, column, rotation));
}

void ServerConnection::sendUnsent() {
  while (isOpen() && !unsent_.empty()) {
    // A peer that has gone must not end the game with SIGPIPE.
    const ssize_t sent = ::send(socket_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      unsent_.erase(unsent_.begin(), unsent_.begin() + sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    loseConnection(std::string("error:サーバへの送信に失敗(") + std::strerror(errno) + ")");
  }
  if (unsent_.size() > kMaxUnsentBytes) {
    loseConnection("error:サーバが受け取らない送信データが" + std::to_string(kMaxUnsentBytes) +
                   "バイトを超えた");
  }
}

bool ServerConnection::receiveUnit() {
  while (isOpen() && receivedCount_ < expectedCount_) {
    const ssize_t received = ::recv(socket_, receiveBuffer_ + receivedCount_, 1, 0);
    if (received == 1) {
      ++receivedCount_;
      continue;
    }
    if (received < 0 && errno == EINTR) continue;
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (received == 0) {
      loseConnection("error:サーバが接続を閉じた");
    } else {
      loseConnection(std::string("error:サーバからの受信に失敗(") + std::strerror(errno) + ")");
    }
  }
  return isOpen();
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

void ServerConnection::finish() {
  if (!isOpen()) return;
  closeSocket();
  state_ = ConnectionState::Finished;
}

void ServerConnection::loseConnection(std::string_view errorLine) {
  if (!isOpen()) return;
  logLine(errorLine);
  closeSocket();
  state_ = ConnectionState::Lost;
}

void ServerConnection::send(const MessageBytes& message) {
  if (!isOpen()) return;
  unsent_.insert(unsent_.end(), message.begin(), message.end());
  sendUnsent();
}

void ServerConnection::open(int socketHandle) {
  socket_ = socketHandle;
  state_ = ConnectionState::Open;
  unsent_.clear();
  receivedCount_ = 0;
  expectedCount_ = kHeaderSize;
  receivePhase_ = ReceivePhase::Header;
  prepareForPolling(socket_);
}

void ServerConnection::closeSocket() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  unsent_.clear();
}
