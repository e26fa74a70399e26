/*
 * Drives MatchRoom directly, with no sockets. The tests cover the opening messages of each seat,
 * the first turn start after both seats' Ready, and the immediate relay of each Action to the
 * other seat. They also check that turns are resolved by settleTurn only when both seats have an
 * Action and a Ready, and that a seat that leaves ends the match. Each RoomOutput is checked per
 * seat as the exact bytes that seat would be sent.
 */
#include "server/match_room.h"

#include <gtest/gtest.h>

#include "engine/seeded_next_table.h"
#include "protocol/protocol.h"

namespace {

class MatchRoomTest : public ::testing::Test {
 protected:
  // Alice is seat 0 and Bob seat 1. Both seats share the next table seeded with 5 and this ojama
  // table.
  MatchRoom room_{{"Alice", "Bob"}, seededNextTable(5), OjamaTable{6, 5, 4, 3, 2, 1}};

  // The first Ready of each seat answers the matching. The turn start only follows once both seats
  // have answered.
  void answerMatching() {
    room_.onReady(0);
    room_.onReady(1);
  }
  // An Action followed by a Ready from one seat. It returns what the Ready produced.
  RoomOutput complete(int32_t seat, const Action& action) {
    room_.onAction(seat, action);
    return room_.onReady(seat);
  }
};

TEST_F(MatchRoomTest, OpensWithTheOpponentsNameAndBothTables) {
  // Each seat is sent its opponent's name, followed by the same two tables.
  EXPECT_EQ(room_.openingMessages(0),
            concat({encodeMatchingEstablished(), encodeOpponentName("Bob"),
                    encodeNextTable(seededNextTable(5)), encodeOjamaTable({6, 5, 4, 3, 2, 1})}));
  EXPECT_EQ(room_.openingMessages(1),
            concat({encodeMatchingEstablished(), encodeOpponentName("Alice"),
                    encodeNextTable(seededNextTable(5)), encodeOjamaTable({6, 5, 4, 3, 2, 1})}));
}

TEST_F(MatchRoomTest, TheFirstTurnStartWaitsForBothAnswers) {
  // Both orders are tried, so whichever seat answers first gets nothing until the other answers.
  for (const int32_t first : {0, 1}) {
    MatchRoom room({"Alice", "Bob"}, seededNextTable(5), kDefaultOjamaTable);
    const RoomOutput early = room.onReady(first);
    EXPECT_EQ(early.toSeat[0], MessageBytes());
    EXPECT_EQ(early.toSeat[1], MessageBytes());
    const RoomOutput both = room.onReady(1 - first);
    EXPECT_EQ(both.toSeat[0], encodeTurnStart());
    EXPECT_EQ(both.toSeat[1], encodeTurnStart());
  }
}

TEST_F(MatchRoomTest, RelaysAnActionToTheOtherSeatAtOnce) {
  const RoomOutput relayed = room_.onAction(1, {1, 4, 2});
  EXPECT_EQ(relayed.toSeat[0], encodeEnemyAction({1, 4, 2}));
  EXPECT_EQ(relayed.toSeat[1], MessageBytes());
}

TEST_F(MatchRoomTest, ATurnIsResolvedOnlyOnceBothActionsAndReadysAreIn) {
  answerMatching();
  complete(0, {1, 1, 0});
  room_.onAction(1, {1, 2, 0});
  // settleTurn yields nothing while seat 1 has an Action but no turn Ready.
  EXPECT_EQ(room_.settleTurn().toSeat[0], MessageBytes()) << "no Ready from seat 1 yet";
  room_.onReady(1);
  const RoomOutput next = room_.settleTurn();
  EXPECT_EQ(next.toSeat[0], encodeTurnStart());
  EXPECT_EQ(next.toSeat[1], encodeTurnStart());
  // Each seat's history holds the Action it gave for the resolved turn.
  EXPECT_EQ(room_.core().histories[0], (History{{1, 1, 0}}));
  EXPECT_EQ(room_.core().histories[1], (History{{1, 2, 0}}));
}

TEST_F(MatchRoomTest, AReadyWithoutAnActionCompletesNoTurn) {
  answerMatching();
  // This second Ready from seat 0 carries no Action, so seat 0 never completes the turn.
  room_.onReady(0);
  complete(1, {0, 3, 0});
  EXPECT_EQ(room_.settleTurn().toSeat[1], MessageBytes());
  EXPECT_EQ(room_.turnsResolved(), 0);
}

TEST_F(MatchRoomTest, AnActionCompletedBeforeTheFirstTurnStartIsTurnOnes) {
  room_.onReady(0);
  // Seat 0 has answered the matching and then completes an Action before seat 1 has answered. The
  // room holds that Action rather than resolving anything.
  complete(0, {1, 5, 1});
  EXPECT_EQ(room_.settleTurn().toSeat[0], MessageBytes());
  room_.onReady(1);
  complete(1, {0, 3, 0});
  // Seat 1's answer and completed Action resolve turn 1, and seat 0's early Action is recorded as
  // its move for that turn.
  EXPECT_EQ(room_.settleTurn().toSeat[1], encodeTurnStart());
  EXPECT_EQ(room_.core().histories[0], (History{{1, 5, 1}}));
}

TEST_F(MatchRoomTest, ALaterActionInTheSameTurnReplacesTheEarlierOne) {
  answerMatching();
  complete(0, {1, 1, 0});
  // The game sends both when Down and P go down on one frame, and keeps the last.
  EXPECT_EQ(room_.onAction(0, {0, 1, 0}).toSeat[1], encodeEnemyAction({0, 1, 0}));
  room_.onReady(0);
  complete(1, {1, 2, 0});
  room_.settleTurn();
  EXPECT_EQ(room_.core().histories[0], (History{{0, 1, 0}}));
}

TEST_F(MatchRoomTest, AVanishedSeatLosesAndTheRoomFallsSilent) {
  answerMatching();
  complete(0, {1, 1, 0});
  // A leave mid-turn makes the other seat the winner and sets the results for both seats.
  const RoomOutput left = room_.onLeave(1);
  EXPECT_EQ(left.toSeat[0], encodeGameEnd(MatchResult::Won));
  EXPECT_EQ(left.toSeat[1], MessageBytes());
  ASSERT_TRUE(left.results);
  EXPECT_EQ((*left.results)[0], MatchResult::Won);
  EXPECT_EQ((*left.results)[1], MatchResult::Lost);
  EXPECT_TRUE(room_.isOver());
  // After isOver, the room produces no bytes for either seat, whatever arrives.
  EXPECT_EQ(room_.onAction(0, {1, 2, 0}).toSeat[1], MessageBytes());
  EXPECT_EQ(room_.onLeave(0).toSeat[1], MessageBytes());
}

}  // namespace
