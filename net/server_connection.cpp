/*
 * Runs the game's TCP link to the match server. beginConnect starts resolving the host through a
 * HostResolver and then a non-blocking connect; pollConnect carries the attempt on until Open or
 * Unreachable, with one deadline covering both steps, and connectToServer waits on the sockets
 * between polls. Once open, sends are queued in unsent_ and flushed as far as the socket takes
 * them, while receiveUnit and advanceReceive cut incoming bytes into a two-byte header and the
 * body its code announces. loseConnection, finish and the failure paths close the socket and set a
 * final state, after which the senders and the receiver do nothing.
 */
#include "net/server_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/log.h"
#include "base/outside_text.h"

namespace {

// The phase in which the body of a message is read; Header for a message
// without a body, whose next unit is the next header.
ReceivePhase bodyPhase(uint8_t code) {
  // Only these five codes get a body phase of their own; every other code, including one no
  // message defines, falls to Header.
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

// Steady-clock milliseconds cut to 32 bits wrap about every 49.7 days, which is why deadlines are
// compared through the sign of a difference.
uint32_t steadyNowMs() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Non-blocking for polling once a frame. Without Nagle's delay an Action and
// the Ready after it leave at once instead of waiting for an acknowledgement.
void prepareForPolling(int socketHandle) {
  // The socket's existing flags are kept and O_NONBLOCK is added to them.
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

void ServerConnection::beginConnect(const std::string& hostname, int32_t port, uint32_t nowMs,
                                    uint32_t timeLimitMs) {
  logLine("サーバに接続 " + escapedForLog(hostname) + ":" + std::to_string(port));
  // Any earlier socket is closed first, so a second beginConnect restarts the attempt on a fresh
  // descriptor and drops bytes still queued.
  closeSocket();
  state_ = ConnectionState::Connecting;
  hostnameForLog_ = escapedForLog(hostname);
  server_ = {};
  server_.sin_family = AF_INET;
  // Only the low 16 bits of the port are used: 65537 becomes port 1.
  server_.sin_port = htons(static_cast<uint16_t>(port & 0xFFFF));
  // The sum may wrap past 2^32; pollConnect compares it through a signed difference, so the wrap
  // does no harm.
  connectDeadline_ = nowMs + timeLimitMs;
  // A dotted address or a name in /etc/hosts is resolved at once, so that
  // the connect is under way when this returns.
  resolver_.start(hostname);
  // While the status is Pending, the rest is left to pollConnect.
  if (resolver_.status() == HostResolver::Status::Resolved) {
    startConnect();
  } else if (resolver_.status() == HostResolver::Status::Failed) {
    failResolving();
  }
}

ConnectionState ServerConnection::pollConnect(uint32_t nowMs) {
  if (state_ != ConnectionState::Connecting) return state_;
  // No socket yet means the host is still being resolved.
  if (socket_ < 0) {
    switch (resolver_.poll()) {
      case HostResolver::Status::Resolved:
        startConnect();
        break;
      case HostResolver::Status::Pending:
        break;
      // Idle is handled like Failed: with no query under way, no address can come.
      case HostResolver::Status::Idle:
      case HostResolver::Status::Failed:
        failResolving();
        break;
    }
  }
  // A connect that startConnect began just above is already checked in the same call, and may open
  // the connection at once.
  if (state_ == ConnectionState::Connecting && socket_ >= 0) checkConnect();
  // With connectDeadline_ 0xFFFFFF00 and nowMs wrapped to 0x10, the difference is 0x110, which is
  // not negative, so the deadline counts as passed.
  if (state_ == ConnectionState::Connecting &&
      static_cast<int32_t>(nowMs - connectDeadline_) >= 0) {
    // The step that ran out of time is the one logged: resolving while there is no socket,
    // otherwise connecting.
    if (socket_ < 0) {
      failResolving();
    } else {
      failConnecting();
    }
  }
  return state_;
}

int32_t ServerConnection::connectToServer(const std::string& hostname, int32_t port,
                                          uint32_t timeLimitMs) {
  beginConnect(hostname, port, steadyNowMs(), timeLimitMs);
  // Each wait lasts only until a socket has news or the deadline comes, so the loop ends at the
  // latest when pollConnect sees the deadline.
  while (pollConnect(steadyNowMs()) == ConnectionState::Connecting) {
    waitForConnectProgress(steadyNowMs());
  }
  return state_ == ConnectionState::Open ? 0 : -1;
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
      // A partial send drops only the bytes the socket took; the rest stays at the front of the
      // queue, in order.
      unsent_.erase(unsent_.begin(), unsent_.begin() + sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    // The socket's buffer is full, so the rest waits for a later send or sendUnsent.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // Any other result loses the connection, which also empties unsent_ and ends the loop.
    loseConnection(std::string("error:サーバへの送信に失敗(") + std::strerror(errno) + ")");
  }
  // The limit is checked after trying to send, so only what the socket refused counts toward it;
  // after a loss the queue is empty and this does nothing.
  if (unsent_.size() > kMaxUnsentBytes) {
    loseConnection("error:サーバが受け取らない送信データが" + std::to_string(kMaxUnsentBytes) +
                   "バイトを超えた");
  }
}

bool ServerConnection::receiveUnit() {
  while (isOpen() && receivedCount_ < expectedCount_) {
    // Reading one byte at a time means no byte of the following unit ever lands in this unit's
    // buffer.
    const ssize_t received = ::recv(socket_, receiveBuffer_ + receivedCount_, 1, 0);
    if (received == 1) {
      ++receivedCount_;
      continue;
    }
    if (received < 0 && errno == EINTR) continue;
    // Nothing more has arrived yet: the bytes read so far stay in the buffer, and the next call
    // continues at receivedCount_.
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (received == 0) {
      loseConnection("error:サーバが接続を閉じた");
    } else {
      loseConnection(std::string("error:サーバからの受信に失敗(") + std::strerror(errno) + ")");
    }
  }
  // Reaching the expected count returns true; after a loss this returns false, so the caller stops
  // handling units.
  return isOpen();
}

void ServerConnection::advanceReceive() {
  // The kind of unit just handled decides what follows: after any body, the next unit is always a
  // header.
  const bool headerHandled = receivePhase_ == ReceivePhase::Header;
  receivedCount_ = 0;
  receivePhase_ = ReceivePhase::Header;
  expectedCount_ = kHeaderSize;
  if (!headerHandled) return;
  // An undefined header leaves the receiver on Header, so such a stream is skipped two bytes at a
  // time, one log line each.
  const std::optional<int32_t> bodySize = serverBodySize(receiveBuffer_[0], receiveBuffer_[1]);
  if (!bodySize) {
    logPrintf("未定義のメッセージ\n");
    return;
  }
  const ReceivePhase phase = bodyPhase(receiveBuffer_[0]);
  // A message without a body is complete with its header, and the next unit is again a header.
  if (phase == ReceivePhase::Header) return;
  receivePhase_ = phase;
  // The size comes from the header; every size the static_assert lists fits the 1024-byte buffer.
  expectedCount_ = *bodySize;
}

// Only an open connection becomes Finished; an unreachable or lost one keeps its state.
void ServerConnection::finish() {
  if (!isOpen()) return;
  closeSocket();
  state_ = ConnectionState::Finished;
}

// The isOpen check means only the first failure is logged and decides the state.
void ServerConnection::loseConnection(std::string_view errorLine) {
  if (!isOpen()) return;
  logLine(errorLine);
  closeSocket();
  state_ = ConnectionState::Lost;
}

// New bytes go behind anything still waiting, so messages leave in the order they were sent, and a
// flush is tried at once.
void ServerConnection::send(const MessageBytes& message) {
  if (!isOpen()) return;
  unsent_.insert(unsent_.end(), message.begin(), message.end());
  sendUnsent();
}

void ServerConnection::startConnect() {
  server_.sin_addr = resolver_.address();
  const int socketHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  // A socket that cannot be created counts as a failed connect; socket_ stays -1.
  if (socketHandle < 0) return failConnecting();
  socket_ = socketHandle;
  // EINPROGRESS is the usual answer of a non-blocking connect; checkConnect learns the outcome
  // later.
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&server_), sizeof server_) != 0 &&
      errno != EINPROGRESS) {
    failConnecting();
  }
}

// The connect has ended once the socket is writable; its error says how.
void ServerConnection::checkConnect() {
  pollfd writable{socket_, POLLOUT, 0};
  // With a zero timeout, a socket that is not yet writable is still connecting, and the next poll
  // asks again.
  if (::poll(&writable, 1, 0) != 1) return;
  int error = 0;
  socklen_t length = sizeof error;
  // SO_ERROR holds the connect's result, such as ECONNREFUSED, once the socket has become
  // writable.
  if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    return failConnecting();
  }
  logLine("サーバへの接続が成功");
  // open keeps the same descriptor and resets the send queue and the receiver.
  open(socket_);
}

void ServerConnection::failResolving() {
  logPrintf("error:gethostbyname(%s)\n", hostnameForLog_.c_str());
  // The resolver is also cancelled when the deadline passes while it is still pending.
  resolver_.cancel();
  state_ = ConnectionState::Unreachable;
}

void ServerConnection::failConnecting() {
  logLine("サーバへの接続が失敗");
  closeSocket();
  state_ = ConnectionState::Unreachable;
}

// Until the socket or a name server's socket has news, c-ares wants to ask
// again, or the time is up.
void ServerConnection::waitForConnectProgress(uint32_t nowMs) const {
  // A passed deadline clamps to 0, so poll returns at once instead of treating a negative timeout
  // as waiting forever.
  const int32_t left = std::max(0, static_cast<int32_t>(connectDeadline_ - nowMs));
  if (socket_ >= 0) {
    pollfd writable{socket_, POLLOUT, 0};
    ::poll(&writable, 1, left);
    return;
  }
  // While resolving, this waits on the resolver's sockets for no longer than retryWaitMs allows of
  // the time left.
  std::vector<pollfd> sockets = resolver_.waitingSockets();
  ::poll(sockets.data(), sockets.size(), resolver_.retryWaitMs(left));
}

// Every new connection starts with an empty send queue and a header expected at byte 0 of the
// buffer.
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
  // Once socket_ is -1, repeated calls close nothing more; queued bytes are dropped together with
  // the socket.
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  unsent_.clear();
}
