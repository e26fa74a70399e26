// Writes the seed conversations of the client and server fuzz targets, made
// with the protocol's encoders: `fuzz_seed_writer tests/fuzz/corpus`.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "protocol/protocol.h"
#include "tests/fuzz/fixed_next_table.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The server target reads a lead byte per chunk: the seat in its low bit and
// the chunk's length less one in the others.
constexpr std::size_t kLongestChunk = 128;

// Splits bytes into pieces of at most chunkSize, each after its lead byte. A length of at most 128
// keeps (length - 1) << 1 | seat within one byte: 300 bytes for seat 0 become chunks of 128, 128
// and 44 bytes with lead bytes 254, 254 and 86. The seat must be 0 or 1, since it fills only the
// low bit, and empty bytes add no chunk.
void appendChunks(Bytes& input, int32_t seat, const MessageBytes& bytes,
                  std::size_t chunkSize = kLongestChunk) {
  for (std::size_t at = 0; at < bytes.size(); at += chunkSize) {
    const std::size_t length = std::min(chunkSize, bytes.size() - at);
    input.push_back(static_cast<uint8_t>((length - 1) << 1 | seat));
    input.insert(input.end(), bytes.begin() + at, bytes.begin() + at + length);
  }
}

// What one seat sends to join: its nickname, a random match request, then Ready.
MessageBytes opening(std::string_view nickname) {
  return concat({encodeNickname(nickname), encodeRandomMatchRequest(), encodeReady()});
}

// One turn of a seat: its action followed by Ready.
MessageBytes turn(int32_t flag, int32_t column, int32_t rotation) {
  return concat({encodeAction(flag, column, rotation), encodeReady()});
}

// Both seats meet, then seat 0 stacks its pairs in column 3 and seat 1 spreads
// them, until seat 0 loses; a few turns after the end find both in the lobby.
Bytes serverMatchToTheEnd(std::size_t chunkSize) {
  Bytes input;
  appendChunks(input, 0, opening("Alice"), chunkSize);
  appendChunks(input, 1, opening("Bob"), chunkSize);
  // Sixteen rounds, seat 0 always in column 3 and seat 1 cycling through columns 1 to 5 (number %
  // 5 + 1).
  for (int32_t number = 0; number < 16; ++number) {
    appendChunks(input, 0, turn(1, 3, 0), chunkSize);
    appendChunks(input, 1, turn(1, 1 + number % 5, 1), chunkSize);
  }
  return input;
}

Bytes serverLeaveMidway() {
  Bytes input;
  // Seat 1 joins first, sending a keep-alive ahead of its opening.
  appendChunks(input, 1, concat({encodeKeepAlive(), opening("Carol")}));
  appendChunks(input, 0, opening("Dave"));
  appendChunks(input, 0, turn(0, 3, 0));
  appendChunks(input, 1, turn(1, 6, 3));
  // Seat 1 asks for a new match after only one turn each, while the match is still on.
  appendChunks(input, 1, encodeRandomMatchRequest());
  return input;
}

Bytes serverMalformedAction() {
  Bytes input;
  appendChunks(input, 0, opening("Erin"));
  appendChunks(input, 1, opening("Frank"));
  // Flag 2, column 7 and rotation 4 lie outside the values every other seed sends: flags 0 and 1,
  // columns 1 to 6, rotations 0 to 3.
  appendChunks(input, 0, turn(2, 7, 4));
  return input;
}

// What the server sends the client to start a match: the match notice, the opponent's name, the
// next table from fixedNextTable, the given ojama table and the first turn start.
MessageBytes clientOpening(std::string_view name, const OjamaTable& ojama) {
  return concat({encodeMatchingEstablished(), encodeOpponentName(name),
                 encodeNextTable(fixedNextTable()), encodeOjamaTable(ojama), encodeTurnStart()});
}

Bytes clientMatchWon() {
  MessageBytes bytes = clientOpening("Rival", kDefaultOjamaTable);
  // Twelve enemy turns through columns 1 to 6 and rotations 0 to 3, each followed by a new turn
  // start, before the last action and the win.
  for (int32_t number = 0; number < 12; ++number) {
    bytes = concat({bytes, encodeEnemyAction({1, 1 + number % 6, number % 4}), encodeTurnStart()});
  }
  return concat({bytes, encodeEnemyAction({1, 3, 0}), encodeGameEnd(MatchResult::Won)});
}

Bytes clientLongNameDraw() {
  std::string name;
  while (name.size() < 70) name += "対戦相手";
  return concat({clientOpening(name, {6, 5, 4, 3, 2, 1}), encodeEnemyAction({0, 3, 0}),
                 encodeTurnStart(), encodeEnemyAction({1, 2, 2}),
                 encodeGameEnd(MatchResult::Draw)});
}

Bytes clientEndWithoutTables() {
  // No name, next table or ojama table comes before the turn start, and one more turn start
  // follows the game end.
  return concat({encodeMatchingEstablished(), encodeTurnStart(), encodeEnemyAction({1, 6, 1}),
                 encodeTurnStart(), encodeGameEnd(MatchResult::Lost), encodeTurnStart()});
}

bool writeSeed(const std::filesystem::path& path, const Bytes& bytes) {
  // create_directories throws if the folder cannot be made; a failed write is caught by testing
  // the stream afterwards.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (file) return true;
  std::fprintf(stderr, "fuzz_seed_writer: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_writer CORPUS_DIR\n");
    return 2;
  }
  const std::filesystem::path corpus = argv[1];
  // && stops at the first seed that cannot be written. match_in_pieces is the same match cut into
  // chunks of 3 bytes, so each message longer than that is spread over several chunks.
  const bool written =
      writeSeed(corpus / "client/match_won.bin", clientMatchWon()) &&
      writeSeed(corpus / "client/long_name_draw.bin", clientLongNameDraw()) &&
      writeSeed(corpus / "client/end_without_tables.bin", clientEndWithoutTables()) &&
      writeSeed(corpus / "server/match_to_the_end.bin", serverMatchToTheEnd(kLongestChunk)) &&
      writeSeed(corpus / "server/match_in_pieces.bin", serverMatchToTheEnd(3)) &&
      writeSeed(corpus / "server/leave_midway.bin", serverLeaveMidway()) &&
      writeSeed(corpus / "server/malformed_action.bin", serverMalformedAction());
  return written ? 0 : 1;
}
