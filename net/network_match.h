#pragma once

#include <cstdint>
#include <string>

#include "engine/game_state.h"
#include "net/network_settings.h"
#include "net/server_connection.h"

// One network match in lockstep with the server, shared by the match scene
// and the bot: both run the engine on the tables the server sends and apply
// both players' Actions every turn. The local player is player 1.
struct NetworkMatch {
  ServerConnection connection;
  bool inputOpen = false;
  Action pendingEnemyAction = kUnsetAction;
  // MatchingEstablished has arrived: the match has begun, and only now may
  // the server end it.
  bool matchingEstablished = false;
  bool firstTurnPending = true;
  // The local player's Action for the coming turn has been sent; a turn is
  // confirmed at most once.
  bool confirmed = false;
  // The server's NextTable has replaced the one drawn at construction.
  bool nextTableReceived = false;
  // Messages with a code the server never sends, skipped so far.
  int32_t undefinedMessages = 0;
  uint32_t lastKeepAliveTick = 0;
  // A valid GameEnd has arrived; the connection is then finished.
  bool ended = false;
  // Valid once `ended`.
  MatchResult result = MatchResult::Draw;
  std::string savedReplayPath;
  // Announced once the connect that beginNetworkMatch began succeeds.
  std::string nickname;
};

// The most units (headers and bodies) one poll handles: an honest server's
// opening messages and several turns come in far fewer, and a server that
// sends without pause cannot keep the caller, a frame, from ending.
constexpr int32_t kMaxUnitsPerPoll = 64;
// The most messages with an undefined code a connection skips, each with its
// log line. Our server sends none; a few are let through so that a server
// with a notice of its own can still be played, but a server that sends
// nothing else (a stream of zero bytes reads as one such message every two
// bytes) loses the connection instead of filling the log.
constexpr int32_t kMaxUndefinedMessages = 16;

// Fresh match, connect, announce the nickname, ask for an opponent. Returns
// the connect result (0 or -1) within the settings' connect time limit;
// after a failed connect nothing is sent, and the match never hears from a
// server.
int32_t startNetworkMatch(NetworkMatch& match, GameState& game, const NetworkSettings& settings,
                          uint32_t nowMs);
// The same without waiting, for a caller that runs frames meanwhile: a fresh
// match and the connect begun, which advanceConnect carries on.
void beginNetworkMatch(NetworkMatch& match, GameState& game, const NetworkSettings& settings,
                       uint32_t nowMs);
// While the connect is under way: carries it on without waiting, and once
// connected announces the nickname and asks for an opponent. After a failed
// connect, or past the time limit, nothing is sent. Does nothing once the
// connect has ended.
void advanceConnect(NetworkMatch& match, GameState& game, uint32_t nowMs);
// Sends what is waiting, then handles the messages that have fully arrived,
// in arrival order, at most kMaxUnitsPerPoll units; the rest waits for the
// next poll. Does nothing once the connection is no longer open: after the
// GameEnd, or when it was lost. A message the rules cannot take (a table out
// of range, an unknown result, a GameEnd before MatchingEstablished, one
// undefined message more than kMaxUndefinedMessages) loses the connection.
void pollServer(NetworkMatch& match, GameState& game);
// Sends a keep-alive when more than 20 s have passed since the last one.
void keepAlive(NetworkMatch& match, uint32_t nowMs);
// The local player's move for this turn: flag 1 places the pair where
// player 1's control stands, flag 0 passes. Ignored unless input is open.
void confirmMove(NetworkMatch& match, GameState& game, int32_t flag);
