#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/game_state.h"
#include "protocol/protocol.h"

// What a room has to say after an event: bytes for each seat, and the
// results once the match is over.
struct RoomOutput {
  std::array<MessageBytes, 2> toSeat;
  std::optional<std::array<MatchResult, 2>> results;
};

// One match between two seats (0 and 1), kept in step with both games: it
// relays each Action to the other seat at once and resolves every turn with
// the engine once both seats' Action and Ready for it are in.
//
// A seat's first Ready answers MatchingEstablished; the first TurnStart goes
// out when both have answered. After that a Ready that follows an Action
// completes the seat's turn. Until the turn is resolved a later Action
// replaces the earlier one (and is relayed too), as the game itself keeps its
// last Action when two keys go down on one frame. Other Readys change nothing.
class MatchRoom {
 public:
  MatchRoom(const std::array<std::string_view, 2>& names, const NextTable& table,
            const OjamaTable& ojamaTable);

  // MatchingEstablished, the opponent's name (at most 63 bytes, cut at a
  // character boundary) and both tables, for one seat.
  MessageBytes openingMessages(int32_t seat) const;

  RoomOutput onReady(int32_t seat);
  RoomOutput onAction(int32_t seat, const Action& action);
  // Resolves the turn if both seats have completed it: TurnStart to both, or
  // GameEnd when a player lost. Called once the pending input is handled.
  RoomOutput settleTurn();
  // The seat's player has gone: the other one wins.
  RoomOutput onLeave(int32_t seat);

  // The seat's Actions since the last resolved turn, the replaced ones included.
  int32_t actionsThisTurn(int32_t seat) const { return seats_[seat].actions; }
  bool isOver() const { return over_; }
  int32_t turnsResolved() const { return game_.core.turn; }
  const GameCore& core() const { return game_.core; }

 private:
  struct Seat {
    bool answeredMatching = false;
    std::optional<Action> action;
    int32_t actions = 0;
    bool turnComplete = false;
  };

  GameState game_;
  std::array<std::string, 2> names_;
  std::array<Seat, 2> seats_;
  bool firstTurnStarted_ = false;
  bool over_ = false;
};
