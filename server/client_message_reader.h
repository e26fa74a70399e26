#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/game_core.h"
#include "protocol/protocol.h"

// One complete message from a game.
struct ClientEvent {
  ClientMessage code;
  std::string nickname;  // Nickname only: its raw bytes
  Action action;         // ActionMessage only
};

struct DecodedChunk {
  std::vector<ClientEvent> events;  // the messages completed by the chunk, in order
  std::string error;                // why the stream is broken; empty while it is sound
};

// Turns a game's byte stream back into messages, whatever pieces it comes
// in. A stream that breaks the framing or carries an impossible Action is
// malformed: the messages before the fault are still returned, and nothing
// after it is read.
class ClientMessageReader {
 public:
  DecodedChunk feed(std::span<const uint8_t> bytes);

 private:
  // Header bytes and then the body of the message being received.
  std::array<uint8_t, kHeaderSize> header_{};
  int32_t headerCount_ = 0;
  std::string body_;
  std::size_t bodyLength_ = 0;
  std::string error_;

  std::string checkHeader() const;
  ClientEvent completedMessage() const;
};
