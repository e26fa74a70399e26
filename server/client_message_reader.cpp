/*
 * Decodes a game's byte stream one chunk at a time. Header bytes are gathered one by one, then
 * checked, and that fixes the body length. The body is then copied until it is complete, and the
 * finished message becomes an event. The first error is kept in error_, so every later feed
 * returns it at once and reads nothing more.
 */
#include "server/client_message_reader.h"

#include <algorithm>

namespace {

bool isActionInRange(const Action& action) {
  // The flag is 0 or 1, the column 1 to kColumns and the rotation 0 to 3.
  return (action.flag == 0 || action.flag == 1) && action.column >= 1 &&
         action.column <= kColumns && action.rotation >= 0 && action.rotation <= 3;
}

std::string describeAction(const Action& action) {
  return "Action (" + std::to_string(action.flag) + "," + std::to_string(action.column) + "," +
         std::to_string(action.rotation) + ") out of range";
}

}  // namespace

DecodedChunk ClientMessageReader::feed(std::span<const uint8_t> bytes) {
  DecodedChunk chunk;
  // A stream already broken starts with its old error, so the loop below does not run.
  chunk.error = error_;
  for (std::size_t next = 0; next < bytes.size() && chunk.error.empty();) {
    if (headerCount_ < kHeaderSize) {
      // The header is taken one byte at a time because a chunk may end anywhere inside it.
      header_[headerCount_++] = bytes[next++];
      if (headerCount_ < kHeaderSize) continue;
      chunk.error = checkHeader();
      if (!chunk.error.empty()) break;
      // Past checkHeader the length byte is the body's length, for every code.
      bodyLength_ = header_[1];
      body_.clear();
    } else {
      // Only what the body still lacks is taken, e.g. a body of 3 with 1 already held and 5 bytes
      // left takes 2, leaving 3 for the next message.
      const std::size_t take = std::min(bodyLength_ - body_.size(), bytes.size() - next);
      body_.append(reinterpret_cast<const char*>(bytes.data() + next), take);
      next += take;
    }
    // This is also reached straight after the header when the body length is 0, so such messages
    // finish without waiting for another byte.
    if (headerCount_ == kHeaderSize && body_.size() == bodyLength_) {
      ClientEvent event = completedMessage();
      // The reader is reset for the next message before the range check, but after an error
      // nothing more is read anyway.
      headerCount_ = 0;
      if (event.code == ClientMessage::ActionMessage && !isActionInRange(event.action)) {
        chunk.error = describeAction(event.action);
        break;
      }
      chunk.events.push_back(std::move(event));
    }
  }
  // The error is saved so that it persists across feeds.
  error_ = chunk.error;
  return chunk;
}

std::string ClientMessageReader::checkHeader() const {
  const uint8_t code = header_[0];
  const uint8_t length = header_[1];
  switch (static_cast<ClientMessage>(code)) {
    // A Nickname may have any length byte, 0 to 255.
    case ClientMessage::Nickname:
      return {};
    case ClientMessage::ActionMessage:
      if (length == kActionBodySize) return {};
      break;
    case ClientMessage::KeepAlive:
    case ClientMessage::RandomMatchRequest:
    case ClientMessage::ReadyMessage:
      if (length == 0) return {};
      break;
    default:
      return "unknown message code " + std::to_string(code);
  }
  // Only known codes with a length their type does not allow get here.
  return "message code " + std::to_string(code) + " with length byte " + std::to_string(length);
}

ClientEvent ClientMessageReader::completedMessage() const {
  ClientEvent event{static_cast<ClientMessage>(header_[0]), {}, {}};
  if (event.code == ClientMessage::Nickname) event.nickname = body_;
  if (event.code == ClientMessage::ActionMessage) {
    const auto byteAt = [this](int index) {
      return signedByte(static_cast<uint8_t>(body_[index]));
    };
    // Body bytes 0, 1 and 2 become flag, column and rotation, in that order.
    event.action = {byteAt(0), byteAt(1), byteAt(2)};
  }
  return event;
}
