// What the server does with each message of a game: names, the queue for
// random matches, and the match rooms.
#include "base/log.h"
#include "server/client_limits.h"
#include "server/log_text.h"
#include "server/match_server.h"

namespace {

// Only seat 0's result is checked for a draw, since resultsOf gives a draw to both seats or to
// neither. Seat 0 winning gives "A" won, "B" lost.
std::string outcomeText(const std::array<std::string, 2>& names,
                        const std::array<MatchResult, 2>& results) {
  if (results[0] == MatchResult::Draw) {
    return "draw between " + quotedName(names[0]) + " and " + quotedName(names[1]);
  }
  const auto word = [](MatchResult result) { return result == MatchResult::Won ? "won" : "lost"; };
  return quotedName(names[0]) + " " + word(results[0]) + ", " + quotedName(names[1]) + " " +
         word(results[1]);
}

}  // namespace

bool MatchServer::handleEvent(ClientSession& client, const ClientEvent& event) {
  // Taken before the switch; the Ready and Action cases rely on it.
  const bool playing = client.state == SessionState::Playing;
  switch (event.code) {
    case ClientMessage::KeepAlive:
      return true;
    case ClientMessage::Nickname:
      // The count restarts with each RandomMatchRequest, so a client may rename itself up to
      // kMaxNicknamesPerMatch times per match; the next Nickname drops it.
      if (++client.nicknamesForMatch > kMaxNicknamesPerMatch) {
        dropClient(client.id, DropReason::Nicknames,
                   "client " + std::to_string(client.id) + " dropped: sent " +
                       std::to_string(client.nicknamesForMatch) + " Nicknames for one match");
        return false;
      }
      // The name is stored as sent; it is quoted and escaped only for the log.
      client.name = event.nickname;
      logLine("client " + std::to_string(client.id) + " nickname " + quotedName(client.name));
      return true;
    case ClientMessage::RandomMatchRequest:
      return requestMatch(client);
    case ClientMessage::ReadyMessage:
      // Outside a match a Ready or an Action is late (its match has just
      // ended) and is let go.
      if (playing) deliver(client.match, matches_.at(client.match).room.onReady(client.seat));
      return true;
    case ClientMessage::ActionMessage:
      if (playing) return relayAction(client, event.action);
      return true;
  }
  // Codes not listed above are ignored.
  return true;
}

bool MatchServer::relayAction(ClientSession& client, const Action& action) {
  MatchRoom& room = matches_.at(client.match).room;
  // The check comes before onAction counts the Action, so kMaxActionsPerTurn Actions in a turn
  // pass and the next one drops the client, which is why the log says one more.
  if (room.actionsThisTurn(client.seat) >= kMaxActionsPerTurn) {
    dropClient(client.id, DropReason::Actions,
               "client " + std::to_string(client.id) + " dropped: sent " +
                   std::to_string(kMaxActionsPerTurn + 1) + " Actions in one turn");
    return false;
  }
  deliver(client.match, room.onAction(client.seat, action));
  return true;
}

bool MatchServer::requestMatch(ClientSession& client) {
  // Asking for a match while in one drops the client.
  if (client.state == SessionState::Playing) {
    dropClient(client.id, DropReason::RequestDuringMatch,
               "client " + std::to_string(client.id) +
                   " dropped: asked for a random match during a match");
    return false;
  }
  // While the server drains, a client outside a match is on its way out.
  if (client.state == SessionState::Queued || client.closeWhenSent) return true;
  client.state = SessionState::Queued;
  // The Nickname allowance restarts with each request.
  client.nicknamesForMatch = 0;
  queue_.push_back(client.id);
  logLine("client " + std::to_string(client.id) + " asks for a random match");
  // The two longest waiting clients are paired in order: if clients 3 and then 5 asked, 3 sits in
  // seat 0 and 5 in seat 1.
  if (queue_.size() >= 2) {
    const ClientId first = queue_.front();
    queue_.pop_front();
    const ClientId second = queue_.front();
    queue_.pop_front();
    startMatch(first, second);
  }
  return true;
}

void MatchServer::startMatch(ClientId first, ClientId second) {
  const MatchId id = nextMatchId_++;
  const std::array<ClientId, 2> players{first, second};
  // The views point into the clients' names; Match copies them into its own strings and MatchRoom
  // keeps cut copies, so the views are not kept.
  std::array<std::string_view, 2> names;
  for (int32_t seat = 0; seat < 2; ++seat) {
    ClientSession& client = clients_.at(players[seat]);
    client.state = SessionState::Playing;
    client.match = id;
    client.seat = seat;
    names[seat] = client.name;
  }
  const Match& match =
      matches_.try_emplace(id, names, tables_.nextMatchTable(), players).first->second;
  logLine("match " + std::to_string(id) + " started: " + quotedName(match.names[0]) + " (client " +
          std::to_string(first) + ") vs " + quotedName(match.names[1]) + " (client " +
          std::to_string(second) + ")");
  // The opening messages are only queued here and go out when flushMarked runs in this pass.
  for (int32_t seat = 0; seat < 2; ++seat) send(players[seat], match.room.openingMessages(seat));
}

void MatchServer::settleTurn(ClientSession& client) {
  if (client.state != SessionState::Playing) return;
  MatchRoom& room = matches_.at(client.match).room;
  // The resolved turns are counted as the difference before and after settling, which is 0 or 1.
  const int32_t turnsBefore = room.turnsResolved();
  const RoomOutput output = room.settleTurn();
  counts_.turnsResolved += static_cast<uint64_t>(room.turnsResolved() - turnsBefore);
  deliver(client.match, output);
}

void MatchServer::deliver(MatchId id, const RoomOutput& output) {
  const Match& match = matches_.at(id);
  for (int32_t seat = 0; seat < 2; ++seat) send(match.players[seat], output.toSeat[seat]);
  if (output.results) {
    // The match ends as Draw or Decided; a player leaving goes through leaveMatch instead.
    const MatchEnding how =
        (*output.results)[0] == MatchResult::Draw ? MatchEnding::Draw : MatchEnding::Decided;
    finishMatch(id, outcomeText(match.names, *output.results), how);
  }
}

void MatchServer::leaveMatch(const ClientSession& client, MatchEnding how) {
  Match& match = matches_.at(client.match);
  // onLeave gives bytes only to the seat that stays.
  const RoomOutput output = match.room.onLeave(client.seat);
  send(match.players[1 - client.seat], output.toSeat[1 - client.seat]);
  finishMatch(client.match,
              quotedName(match.names[client.seat]) + " left, " +
                  quotedName(match.names[1 - client.seat]) + " won",
              how);
}

void MatchServer::finishMatch(MatchId id, const std::string& outcome, MatchEnding how) {
  // The ending is counted before the match is erased.
  ++counts_.matchesEnded[slot(how)];
  const auto found = matches_.find(id);
  for (const ClientId player : found->second.players) {
    // A player already erased is skipped; the leaving player is still in the table here, since
    // closeClient erases it afterwards.
    if (const auto client = clients_.find(player); client != clients_.end()) {
      client->second.state = SessionState::Lobby;
      // During a drain both players are closed once their GameEnd has gone out.
      if (draining_) closeWhenSent(client->second);
    }
  }
  const int32_t turns = found->second.room.turnsResolved();
  logLine("match " + std::to_string(id) + " ended after " + std::to_string(turns) +
          (turns == 1 ? " turn: " : " turns: ") + outcome);
  // The match is erased last, after its turn count has been logged.
  matches_.erase(found);
}
