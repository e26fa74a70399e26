/*
 * Builds the byte messages of the game-server protocol and the helpers that read them. Each
 * encoder writes the code byte, then the length byte, then the body. On receipt, serverBodySize
 * tells how many body bytes follow a header, and decodeMatchResult checks the GameEnd byte. concat
 * joins messages for one write, and cutAtCharacter trims a name to a byte limit without splitting
 * a UTF-8 character.
 */
#include "protocol/protocol.h"

namespace {

// The length defaults to 0 for messages without a body; the template takes either message enum.
template <typename Code>
MessageBytes header(Code code, uint8_t length = 0) {
  return {static_cast<uint8_t>(code), length};
}

// Only the low eight bits are kept: -1 gives 0xFF and 300 gives 44. signedByte reads such a byte
// back as a signed value.
uint8_t lowByte(int32_t value) {
  return static_cast<uint8_t>(value & 0xFF);
}

MessageBytes withName(MessageBytes message, std::string_view name) {
  // The length byte counts the name bytes alone, with no terminator: "ABC" as a nickname gives {1,
  // 3, 'A', 'B', 'C'}.
  message[1] = lowByte(static_cast<int32_t>(name.size()));
  message.insert(message.end(), name.begin(), name.end());
  return message;
}

}  // namespace

MessageBytes encodeKeepAlive() {
  return header(ClientMessage::KeepAlive);
}

MessageBytes encodeNickname(std::string_view nickname) {
  return withName(header(ClientMessage::Nickname), nickname);
}

MessageBytes encodeRandomMatchRequest() {
  return header(ClientMessage::RandomMatchRequest);
}

MessageBytes encodeReady() {
  return header(ClientMessage::ReadyMessage);
}

MessageBytes encodeAction(int32_t flag, int32_t column, int32_t rotation) {
  // Flag, column and rotation take one byte each: flag 0, column 3 and rotation -1 give {4, 3, 0,
  // 3, 255}.
  return {static_cast<uint8_t>(ClientMessage::ActionMessage), kActionBodySize, lowByte(flag),
          lowByte(column), lowByte(rotation)};
}

MessageBytes encodeMatchingEstablished() {
  return header(ServerMessage::MatchingEstablished);
}

MessageBytes encodeOpponentName(std::string_view name) {
  return withName(header(ServerMessage::OpponentName), name);
}

MessageBytes encodeNextTable(const NextTable& table) {
  // The length byte stays 0 here; the receiver takes this body's size from the code, through
  // serverBodySize, not from the length byte.
  MessageBytes message = header(ServerMessage::NextTableMessage);
  for (const Pair& pair : table.pairs) {
    message.push_back(lowByte(pair.axisColour));
    message.push_back(lowByte(pair.childColour));
  }
  return message;
}

MessageBytes encodeOjamaTable(const OjamaTable& table) {
  MessageBytes message = header(ServerMessage::OjamaTableMessage, kOjamaTableBodySize);
  for (int32_t entry : table) message.push_back(lowByte(entry));
  return message;
}

MessageBytes encodeTurnStart() {
  return header(ServerMessage::TurnStart);
}

MessageBytes encodeEnemyAction(const Action& action) {
  return {static_cast<uint8_t>(ServerMessage::EnemyAction), kActionBodySize, lowByte(action.flag),
          lowByte(action.column), lowByte(action.rotation)};
}

MessageBytes encodeGameEnd(MatchResult result) {
  MessageBytes message = header(ServerMessage::GameEnd, kGameEndBodySize);
  message.push_back(static_cast<uint8_t>(result));
  return message;
}

std::optional<int32_t> serverBodySize(uint8_t code, uint8_t lengthByte) {
  // Any byte is cast to the enum, so a code with no case here, such as 0 or 8, falls out of the
  // switch and gives nothing. Only OpponentName takes its size from the length byte.
  switch (static_cast<ServerMessage>(code)) {
    case ServerMessage::MatchingEstablished:
    case ServerMessage::TurnStart:
      return 0;
    case ServerMessage::OpponentName:
      return lengthByte;
    case ServerMessage::NextTableMessage:
      return kNextTableBodySize;
    case ServerMessage::EnemyAction:
      return kActionBodySize;
    case ServerMessage::GameEnd:
      return kGameEndBodySize;
    case ServerMessage::OjamaTableMessage:
      return kOjamaTableBodySize;
  }
  return std::nullopt;
}

std::optional<MatchResult> decodeMatchResult(uint8_t byte) {
  // A byte that is not one of the three results, such as 0 or 4, falls out of the switch and gives
  // nothing.
  switch (static_cast<MatchResult>(byte)) {
    case MatchResult::Won:
    case MatchResult::Lost:
    case MatchResult::Draw:
      return static_cast<MatchResult>(byte);
  }
  return std::nullopt;
}

MessageBytes concat(std::initializer_list<MessageBytes> messages) {
  MessageBytes joined;
  for (const MessageBytes& message : messages) {
    joined.insert(joined.end(), message.begin(), message.end());
  }
  return joined;
}

std::string_view cutAtCharacter(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  // Back off over continuation bytes (10xxxxxx) to the start of the character
  // that does not fit.
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}
