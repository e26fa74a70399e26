#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/game_core.h"

// The bytes that travel between the game and the match server. Every message
// starts with a two-byte header, the message code and a length byte, and its
// body follows at once. Every field is a single byte.

enum class ClientMessage : uint8_t {
  KeepAlive = 0,
  Nickname = 1,
  RandomMatchRequest = 2,
  ReadyMessage = 3,
  ActionMessage = 4,
};

enum class ServerMessage : uint8_t {
  MatchingEstablished = 1,
  OpponentName = 2,
  NextTableMessage = 3,
  TurnStart = 4,
  EnemyAction = 5,
  GameEnd = 6,
  OjamaTableMessage = 7,
};

// What the unit being received is: a header, or the body of one message.
enum class ReceivePhase : int32_t {
  Header = 0,
  OpponentNameBody = 1,
  NextTableBody = 2,
  OjamaTableBody = 3,
  EnemyActionBody = 4,
  GameEndBody = 5,
};

// The result byte of GameEnd, as seen by the player it is sent to.
enum class MatchResult : uint8_t { Won = 1, Lost = 2, Draw = 3 };

constexpr int32_t kHeaderSize = 2;
// The nickname message is assembled in 64 bytes: the header and 62 name bytes.
constexpr int32_t kNicknameMessageCapacity = 64;
constexpr int32_t kMaxNicknameBytes = kNicknameMessageCapacity - kHeaderSize;
// The most the opponent-name handling holds: 63 bytes and a zero.
constexpr int32_t kMaxOpponentNameBytes = 63;
constexpr int32_t kActionBodySize = 3;
constexpr int32_t kNextTableBodySize = 2 * NextTable::kSize;
constexpr int32_t kOjamaTableBodySize = kOjamaTableSize;
constexpr int32_t kGameEndBodySize = 1;

using MessageBytes = std::vector<uint8_t>;

constexpr int32_t kDefaultServerPort = 2424;
// The name of a player who has not given one.
constexpr const char* kDefaultNickname = "NO_NAME";

// The body length of a server message with this header; nothing for a code
// the server never sends. A name's length byte is read unsigned.
std::optional<int32_t> serverBodySize(uint8_t code, uint8_t lengthByte);

// Messages joined, as they travel when sent in one write.
MessageBytes concat(std::initializer_list<MessageBytes> messages);

// Game to server. The nickname goes as it is given: callers keep it within
// kMaxNicknameBytes.
MessageBytes encodeKeepAlive();
MessageBytes encodeNickname(std::string_view nickname);
MessageBytes encodeRandomMatchRequest();
MessageBytes encodeReady();
MessageBytes encodeAction(int32_t flag, int32_t column, int32_t rotation);

// Server to game. The name goes as it is given: callers keep it within
// kMaxOpponentNameBytes.
MessageBytes encodeMatchingEstablished();
MessageBytes encodeOpponentName(std::string_view name);
MessageBytes encodeNextTable(const NextTable& table);
MessageBytes encodeOjamaTable(const OjamaTable& table);
MessageBytes encodeTurnStart();
MessageBytes encodeEnemyAction(const Action& action);
MessageBytes encodeGameEnd(MatchResult result);

// The result a GameEnd byte stands for; nothing for any other byte.
std::optional<MatchResult> decodeMatchResult(uint8_t byte);

// Reads a wire byte as the signed value it carries.
constexpr int32_t signedByte(uint8_t byte) {
  return static_cast<int8_t>(byte);
}

// The longest prefix of `text` of at most `limit` bytes that does not end
// inside a UTF-8 character.
std::string_view cutAtCharacter(std::string_view text, std::size_t limit);
