/*
 * Implements ScriptedClient over one loopback socket, with sent_ and received_ counting the bytes
 * each way for the tests. Each send must go through whole, and reads go through readExactly.
 * receiveMessage reads a header, asks serverBodySize how long the body for that code is, then
 * reads the body. closedByServer reads out whatever is left until the close, and close sets the
 * descriptor to -1, so the destructor's call after an explicit one does nothing.
 */
#include "tests/server/scripted_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>

#include "tests/support/loopback.h"

ScriptedClient::ScriptedClient(uint16_t port) : socket_(connectToLoopback(port)) {}

ScriptedClient::~ScriptedClient() {
  close();
}

void ScriptedClient::send(const MessageBytes& bytes) {
  // A short send throws, so a test never goes on with part of a message sent.
  if (::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot send to the server");
  }
  sent_ += bytes.size();
}

void ScriptedClient::join(std::string_view nickname) {
  send(concat({encodeNickname(nickname), encodeRandomMatchRequest()}));
}

void ScriptedClient::joinWithoutName() {
  send(encodeRandomMatchRequest());
}

MessageBytes ScriptedClient::receive(std::size_t count) {
  MessageBytes bytes = readExactly(socket_, count);
  received_ += bytes.size();
  return bytes;
}

MessageBytes ScriptedClient::receiveMessage() {
  MessageBytes message = receive(kHeaderSize);
  // Fewer bytes than a header means the server closed or went quiet; they are returned as they
  // came.
  if (message.size() < kHeaderSize) return message;
  const std::optional<int32_t> body = serverBodySize(message[0], message[1]);
  // For a code with no known body size only the header is returned.
  if (!body) return message;
  const MessageBytes rest = receive(static_cast<std::size_t>(*body));
  message.insert(message.end(), rest.begin(), rest.end());
  return message;
}

bool ScriptedClient::closedByServer() {
  uint8_t byte = 0;
  ssize_t got = 0;
  while ((got = ::recv(socket_, &byte, 1, 0)) > 0) ++received_;
  // A close with unread input reaches the other side as a reset.
  return got == 0 || errno == ECONNRESET;
}

void ScriptedClient::close() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}
