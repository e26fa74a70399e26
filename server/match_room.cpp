/*
 * Keeps one two-seat match in a silent GameState: the constructor fixes the tables and the cut
 * names, onReady and onAction record each seat's input and relay Actions, and settleTurn steps the
 * engine only once both seats have completed the turn. Every handler returns a RoomOutput, and
 * once over_ is set each of them returns an empty one, so input that arrives after the end changes
 * nothing.
 */
#include "server/match_room.h"

#include "engine/steering.h"

namespace {

RoomOutput toBoth(const MessageBytes& bytes) {
  // The same bytes for both seats and no results.
  return {{bytes, bytes}, std::nullopt};
}

// What each seat is told of a match that has ended.
std::array<MatchResult, 2> resultsOf(MatchOutcome outcome) {
  switch (outcome) {
    case MatchOutcome::Player1Won:
      return {MatchResult::Won, MatchResult::Lost};
    case MatchOutcome::Player2Won:
      return {MatchResult::Lost, MatchResult::Won};
    default:
      return {MatchResult::Draw, MatchResult::Draw};
  }
}

}  // namespace

MatchRoom::MatchRoom(const std::array<std::string_view, 2>& names, const NextTable& table,
                     const OjamaTable& ojamaTable) {
  game_.soundEnabled = false;
  setNextTable(game_.core, table);
  game_.core.ojamaTable = ojamaTable;
  for (int32_t seat = 0; seat < 2; ++seat) {
    // The cut name is stored, so openingMessages and the engine controls both see at most
    // kMaxOpponentNameBytes bytes.
    names_[seat] = cutAtCharacter(names[seat], kMaxOpponentNameBytes);
    setControlName(game_.controls[seat], names_[seat]);
  }
}

MessageBytes MatchRoom::openingMessages(int32_t seat) const {
  // Each seat is sent the other seat's name: seat 0 gets names_[1], seat 1 gets names_[0].
  return concat({encodeMatchingEstablished(), encodeOpponentName(names_[1 - seat]),
                 encodeNextTable(game_.core.nextTable), encodeOjamaTable(game_.core.ojamaTable)});
}

RoomOutput MatchRoom::onReady(int32_t seat) {
  Seat& player = seats_[seat];
  if (over_) return {};
  if (!player.answeredMatching) {
    player.answeredMatching = true;
    // The first TurnStart goes out on the second answer only: seat 0's Ready sets its flag and
    // returns nothing; seat 1's Ready then finds seat 0 answered and sends TurnStart to both.
    if (firstTurnStarted_ || !seats_[1 - seat].answeredMatching) return {};
    firstTurnStarted_ = true;
    return toBoth(encodeTurnStart());
  }
  // A Ready with no Action stored leaves the turn incomplete, so it changes nothing.
  if (player.action) player.turnComplete = true;
  return {};
}

RoomOutput MatchRoom::onAction(int32_t seat, const Action& action) {
  if (over_) return {};
  seats_[seat].action = action;
  ++seats_[seat].actions;
  RoomOutput output;
  output.toSeat[1 - seat] = encodeEnemyAction(action);
  return output;
}

RoomOutput MatchRoom::settleTurn() {
  // turnComplete is only set while the seat holds an Action, so past this guard both seats have
  // one to dereference below.
  if (over_ || !firstTurnStarted_ || !seats_[0].turnComplete || !seats_[1].turnComplete) return {};
  for (int32_t seat = 0; seat < 2; ++seat) {
    setControlAction(game_.controls[seat], *seats_[seat].action);
    // Each seat starts the next turn with no Action, no count and no completed turn.
    seats_[seat].action.reset();
    seats_[seat].actions = 0;
    seats_[seat].turnComplete = false;
  }
  stepTurn(game_);
  // While no player has lost, both seats are told to start the next turn.
  if (!anyPlayerLost(game_.core)) return toBoth(encodeTurnStart());
  over_ = true;
  const std::array<MatchResult, 2> results = resultsOf(matchOutcome(game_.core));
  return {{encodeGameEnd(results[0]), encodeGameEnd(results[1])}, results};
}

RoomOutput MatchRoom::onLeave(int32_t seat) {
  if (over_) return {};
  over_ = true;
  RoomOutput output;
  // Only the remaining seat is sent a GameEnd; the seat that left gets no bytes.
  output.toSeat[1 - seat] = encodeGameEnd(MatchResult::Won);
  output.results = std::array<MatchResult, 2>{};
  (*output.results)[seat] = MatchResult::Lost;
  (*output.results)[1 - seat] = MatchResult::Won;
  return output;
}
