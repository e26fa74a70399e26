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
  bool firstTurnPending = true;
  // The local player's Action for the coming turn has been sent; a turn is
  // confirmed at most once.
  bool confirmed = false;
  // The server's NextTable has replaced the one drawn at construction.
  bool nextTableReceived = false;
  uint32_t lastKeepAliveTick = 0;
  bool ended = false;
  // The GameEnd result byte (MatchResult), valid once `ended`.
  int32_t result = 0;
  std::string savedReplayPath;
};

// Fresh match, connect, announce the nickname, ask for an opponent. Returns
// the connect result (0 or -1); the match goes on either way, and without a
// connection it simply never hears from a server.
int32_t startNetworkMatch(NetworkMatch& match, GameState& game, const NetworkSettings& settings,
                          uint32_t nowMs);
// Handles every message that has fully arrived, in arrival order.
void pollServer(NetworkMatch& match, GameState& game);
// Sends a keep-alive when more than 20 s have passed since the last one.
void keepAlive(NetworkMatch& match, uint32_t nowMs);
// The local player's move for this turn: flag 1 places the pair where
// player 1's control stands, flag 0 passes. Ignored unless input is open.
void confirmMove(NetworkMatch& match, GameState& game, int32_t flag);
