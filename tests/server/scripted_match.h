#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "engine/seeded_next_table.h"
#include "protocol/protocol.h"
#include "tests/server/scripted_client.h"

// Scripted games playing a match through the server, checking each byte the
// server sends them.

// A seeded server gives match k the NextTable of this seed plus k.
constexpr uint32_t kSeed = 2424;

// What a seat is sent when its match starts.
inline MessageBytes opening(std::string_view opponentName, uint32_t tableSeed) {
  return concat({encodeMatchingEstablished(), encodeOpponentName(opponentName),
                 encodeNextTable(seededNextTable(tableSeed)),
                 encodeOjamaTable(kDefaultOjamaTable)});
}

// What a game sends to confirm its move for a turn.
inline MessageBytes sentAction(const Action& action) {
  return concat({encodeAction(action.flag, action.column, action.rotation), encodeReady()});
}

// Both games of a fresh match read their opening, answer it and get the first TurnStart.
inline void openMatch(ScriptedClient& first, std::string_view firstName, ScriptedClient& second,
                      std::string_view secondName, uint32_t tableSeed) {
  ASSERT_EQ(first.receive(opening(secondName, tableSeed).size()), opening(secondName, tableSeed));
  ASSERT_EQ(second.receive(opening(firstName, tableSeed).size()), opening(firstName, tableSeed));
  first.send(encodeReady());
  second.send(encodeReady());
  ASSERT_EQ(first.receive(2), encodeTurnStart());
  ASSERT_EQ(second.receive(2), encodeTurnStart());
}

// One turn in a fixed order: the first game moves, the second sees it and moves.
inline void playTurn(ScriptedClient& first, const Action& firstAction, ScriptedClient& second,
                     const Action& secondAction) {
  first.send(sentAction(firstAction));
  ASSERT_EQ(second.receive(5), encodeEnemyAction(firstAction));
  second.send(sentAction(secondAction));
  ASSERT_EQ(first.receive(5), encodeEnemyAction(secondAction));
}

struct PlayedMatch {
  int32_t turns = 0;
  MessageBytes firstEnd;  // the GameEnd each game got, or what came instead
  MessageBytes secondEnd;
};

// Plays the turns of an opened match, each with the same Actions, until the
// server sends something other than the next TurnStart.
inline PlayedMatch playToTheEnd(ScriptedClient& first, const Action& firstAction,
                                ScriptedClient& second, const Action& secondAction) {
  constexpr int32_t kMostTurns = 500;
  PlayedMatch played;
  while (played.turns < kMostTurns && !::testing::Test::HasFatalFailure()) {
    playTurn(first, firstAction, second, secondAction);
    ++played.turns;
    played.firstEnd = first.receiveMessage();
    played.secondEnd = second.receiveMessage();
    if (played.firstEnd != encodeTurnStart() || played.secondEnd != encodeTurnStart()) break;
  }
  return played;
}
