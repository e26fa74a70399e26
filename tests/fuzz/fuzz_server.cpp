// Two games talk to a match room through the server's message readers.
//
// The input is a series of chunks: the first byte of each picks the seat (its
// low bit) and the chunk's length (the other bits, plus 1), and the bytes
// after it reach that seat's reader as one read. The events go where the
// server sends them: a seat waits in the lobby until it asks for a random
// match, and once both have asked, a room opens with their nicknames. Asking
// again during the match or sending a malformed message closes the seat, which
// leaves the match; once a match is over both seats are back in the lobby.
// Everything the room sends must be whole messages that the game can cut, and
// it must give the results exactly when the match ends, as the server ends
// its match on them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/protocol.h"
#include "server/client_message_reader.h"
#include "server/match_room.h"
#include "tests/fuzz/fixed_next_table.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

void checkWholeMessages(const MessageBytes& bytes) {
  std::size_t at = 0;
  while (at + kHeaderSize <= bytes.size()) {
    const std::optional<int32_t> body = serverBodySize(bytes[at], bytes[at + 1]);
    if (!body) std::abort();
    at += kHeaderSize + static_cast<std::size_t>(*body);
  }
  if (at != bytes.size()) std::abort();
}

struct Seat {
  ClientMessageReader reader;
  std::string name = kDefaultNickname;
  bool queued = false;
  bool closed = false;
};

class RoomHost {
 public:
  void receive(int32_t seat, std::span<const uint8_t> bytes) {
    if (seats_[seat].closed) return;
    const DecodedChunk chunk = seats_[seat].reader.feed(bytes);
    for (const ClientEvent& event : chunk.events) {
      if (!handle(seat, event)) return;
    }
    if (playing()) deliver(room_->settleTurn());
    if (!chunk.error.empty()) close(seat);
  }

 private:
  bool playing() const { return room_.has_value(); }

  // False when the event closed the seat.
  bool handle(int32_t seat, const ClientEvent& event) {
    switch (event.code) {
      case ClientMessage::KeepAlive:
        return true;
      case ClientMessage::Nickname:
        seats_[seat].name = event.nickname;
        return true;
      case ClientMessage::RandomMatchRequest:
        if (playing()) {
          close(seat);
          return false;
        }
        seats_[seat].queued = true;
        if (seats_[0].queued && seats_[1].queued) openRoom();
        return true;
      case ClientMessage::ReadyMessage:
        if (playing()) deliver(room_->onReady(seat));
        return true;
      case ClientMessage::ActionMessage:
        if (playing()) deliver(room_->onAction(seat, event.action));
        return true;
    }
    return true;
  }

  void openRoom() {
    room_.emplace(std::array<std::string_view, 2>{seats_[0].name, seats_[1].name}, fixedNextTable(),
                  kDefaultOjamaTable);
    for (int32_t seat = 0; seat < 2; ++seat) checkWholeMessages(room_->openingMessages(seat));
  }

  void deliver(const RoomOutput& output) {
    for (const MessageBytes& bytes : output.toSeat) checkWholeMessages(bytes);
    if (output.results.has_value() != room_->isOver()) std::abort();
    if (!room_->isOver()) return;
    room_.reset();
    for (Seat& seat : seats_) seat.queued = false;
  }

  void close(int32_t seat) {
    seats_[seat].closed = true;
    seats_[seat].queued = false;
    if (playing()) deliver(room_->onLeave(seat));
  }

  std::array<Seat, 2> seats_;
  std::optional<MatchRoom> room_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  RoomHost host;
  std::span<const uint8_t> input(data, size);
  while (!input.empty()) {
    const uint8_t lead = input.front();
    input = input.subspan(1);
    const std::size_t length = std::min<std::size_t>((lead >> 1) + 1, input.size());
    host.receive(lead & 1, input.first(length));
    input = input.subspan(length);
  }
  return 0;
}
