#pragma once

#include <cstdint>
#include <string>

#include "protocol/protocol.h"
#include "server/client_message_reader.h"
#include "server/idle_tracker.h"
#include "server/output_buffer.h"

using MatchId = uint64_t;

enum class SessionState {
  Lobby,    // connected, or back from a finished match
  Queued,   // waiting for an opponent
  Playing,  // seated in a match
};

// One connected game as the server sees it.
struct ClientSession {
  ClientSession(ClientId client, int connection, uint32_t remoteAddress)
      : id(client), socket(connection), address(remoteAddress) {}

  ClientId id;
  int socket;
  uint32_t address;  // the remote IPv4 address, in network byte order
  std::string name = kDefaultNickname;
  SessionState state = SessionState::Lobby;
  MatchId match = 0;              // while Playing
  int32_t seat = 0;               // while Playing: 0 or 1
  int32_t nicknamesForMatch = 0;  // since it last joined the queue
  ClientMessageReader reader;
  OutputBuffer output;
  bool waitingToSend = false;  // the socket is watched for room to write
  bool markedForFlush = false;
  bool closeWhenSent = false;  // the server drains: closed once its output has gone out
};
