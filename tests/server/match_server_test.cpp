// The server over real loopback sockets, driven by scripted games that check
// every byte they receive.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/seeded_next_table.h"
#include "engine/steering.h"
#include "server/client_limits.h"
#include "tests/server/match_server_fixture.h"

namespace {

// The engine on its own, as the oracle of when and how a scripted match ends.
struct ExpectedEnd {
  // The engine's final turn counter and each seat's result. The server's GameEnd and metrics must
  // agree with these.
  int32_t turns;
  MatchResult first;
  MatchResult second;
};

// Repeats the same two Actions every turn on the same seeded table the server uses. It stops at
// the first loss or at 500 turns.
ExpectedEnd playAlone(uint32_t tableSeed, const Action& first, const Action& second) {
  GameState game;
  game.soundEnabled = false;
  setNextTable(game.core, seededNextTable(tableSeed));
  const auto lost = [&game](int32_t index) {
    return game.core.status[index] == PlayerStatus::Lost;
  };
  // The 500-turn cap keeps a script that never ends from looping; the test rejects that case at
  // its start.
  while (!lost(0) && !lost(1) && game.core.turn < 500) {
    for (const auto& [index, action] : {std::pair{0, first}, std::pair{1, second}}) {
      game.controls[index].flag = action.flag;
      game.controls[index].column = action.column;
      game.controls[index].rotation = action.rotation;
    }
    stepTurn(game);
  }
  const auto result = [&](int32_t index) {
    // Both losing on the same turn is a draw. If the cap ends the run, neither has lost and both
    // come out as Won, which ASSERT_LT rules out.
    if (lost(0) && lost(1)) return MatchResult::Draw;
    return lost(index) ? MatchResult::Lost : MatchResult::Won;
  };
  return {game.core.turn, result(0), result(1)};
}

struct Script {
  const char* name;
  // Each seat sends its Action unchanged on every turn.
  Action first;  // every turn
  Action second;
};

class WholeMatchTest : public MatchServerTest, public ::testing::WithParamInterface<Script> {};

TEST_P(WholeMatchTest, EveryByteFromTheOpeningToTheResults) {
  const Script& script = GetParam();
  // The server is started with seeded(), so its first match uses the table for kSeed, the same one
  // the engine plays here.
  const ExpectedEnd expected = playAlone(kSeed, script.first, script.second);
  ASSERT_LT(expected.turns, 500);
  startServer(seeded());
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  // After the last turn, the server sends GameEnd instead of a turn start. The read sizes are the
  // message lengths: 2 for a turn start, 3 for GameEnd, 5 for an EnemyAction.
  for (int32_t turn = 1; turn <= expected.turns; ++turn) {
    playTurn(*alice, script.first, *bob, script.second);
    if (turn < expected.turns) {
      ASSERT_EQ(alice->receive(2), encodeTurnStart()) << "turn " << turn;
      ASSERT_EQ(bob->receive(2), encodeTurnStart()) << "turn " << turn;
    }
  }
  EXPECT_EQ(alice->receive(3), encodeGameEnd(expected.first));
  EXPECT_EQ(bob->receive(3), encodeGameEnd(expected.second));

  // The connections stay open, and both may ask for a new match with the next table.
  joinInOrder({{bob.get(), "Bob"}, {alice.get(), "Alice"}});
  openMatch(*bob, "Bob", *alice, "Alice", kSeed + 1);
  // Metrics are read while match 2 is open, which is why matches_live is 1 and only match 1's end
  // and turns are counted.
  const std::string metrics = metricsText();
  const bool draw = expected.first == MatchResult::Draw;
  EXPECT_EQ(sampleValue(metrics, "tamadrop_matches_ended_total{how=\"decided\"}"), draw ? "0" : "1")
      << metrics;
  EXPECT_EQ(sampleValue(metrics, "tamadrop_matches_ended_total{how=\"draw\"}"), draw ? "1" : "0");
  EXPECT_EQ(sampleValue(metrics, "tamadrop_turns_resolved_total"), std::to_string(expected.turns));
  EXPECT_EQ(sampleValue(metrics, "tamadrop_matches_live"), "1");
  // The server's received and sent byte totals must equal exactly what the two games sent and
  // read, over both openings and every turn.
  EXPECT_EQ(sampleValue(metrics, "tamadrop_received_bytes_total"),
            std::to_string(alice->bytesSent() + bob->bytesSent()));
  EXPECT_EQ(sampleValue(metrics, "tamadrop_sent_bytes_total"),
            std::to_string(alice->bytesReceived() + bob->bytesReceived()));
  // stopAndTakeLog joins the server thread, so the log read here is complete.
  const std::string log = server_->stopAndTakeLog();
  EXPECT_NE(log.find("match 1 started: \"Alice\" (client 1) vs \"Bob\" (client 2)\n"),
            std::string::npos);
  EXPECT_NE(log.find("match 1 ended after " + std::to_string(expected.turns) + " turns: "),
            std::string::npos);
  EXPECT_NE(log.find("match 2 started: \"Bob\" (client 2) vs \"Alice\" (client 1)\n"),
            std::string::npos);
}

// The third script gives both seats the same Action on the same table. The engine then ends it
// with both losing on one turn, a draw.
INSTANTIATE_TEST_SUITE_P(Scripts, WholeMatchTest,
                         ::testing::Values(Script{"FirstPlacesSecondPasses", {1, 3, 0}, {0, 3, 0}},
                                           Script{"FirstPassesSecondPlaces", {0, 1, 0}, {1, 3, 2}},
                                           Script{"BothPlaceAlikeAndDraw", {1, 3, 0}, {1, 3, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchServerTest, AnActionBeforeTheFirstTurnStartIsKeptForTurnOne) {
  startServer(seeded());
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  ASSERT_EQ(alice->receive(opening("Bob", kSeed).size()), opening("Bob", kSeed));
  ASSERT_EQ(bob->receive(opening("Alice", kSeed).size()), opening("Alice", kSeed));
  // The Ready answering the matching and an Action travel in one write, before any turn start. The
  // Action is relayed to Bob at once even though Bob has not answered.
  alice->send(concat({encodeReady(), sentAction({1, 2, 1})}));
  ASSERT_EQ(bob->receive(5), encodeEnemyAction({1, 2, 1}));
  // Bob's answer starts turn 1, and Alice's early Action already counts for it.
  bob->send(encodeReady());
  ASSERT_EQ(alice->receive(2), encodeTurnStart());
  ASSERT_EQ(bob->receive(2), encodeTurnStart());
  bob->send(sentAction({0, 3, 0}));
  // Bob's Action completes turn 1: Alice gets the relay and the next turn start together, 5 + 2 =
  // 7 bytes.
  EXPECT_EQ(alice->receive(7), concat({encodeEnemyAction({0, 3, 0}), encodeTurnStart()}));
  EXPECT_EQ(bob->receive(2), encodeTurnStart());
  alice->close();
  EXPECT_EQ(bob->receive(3), encodeGameEnd(MatchResult::Won));
  const std::string log = server_->stopAndTakeLog();
  // One turn was resolved before Alice left, and the log names her as the one who left.
  EXPECT_NE(log.find("match 1 ended after 1 turn: \"Alice\" left"), std::string::npos) << log;
}

TEST_F(MatchServerTest, TwoMatchesAtOnceAreKeptApart) {
  startServer(seeded());
  auto a = connect();
  auto b = connect();
  auto c = connect();
  auto d = connect();
  // Queue order decides the pairs: A with B on kSeed, then C with D on kSeed + 1.
  joinInOrder({{a.get(), "A"}, {b.get(), "B"}, {c.get(), "C"}, {d.get(), "D"}});
  openMatch(*a, "A", *b, "B", kSeed);
  openMatch(*c, "C", *d, "D", kSeed + 1);
  // Actions sent in both matches at once must each reach only the opponent in the same match.
  a->send(sentAction({1, 1, 0}));
  c->send(sentAction({1, 6, 3}));
  ASSERT_EQ(b->receive(5), encodeEnemyAction({1, 1, 0}));
  ASSERT_EQ(d->receive(5), encodeEnemyAction({1, 6, 3}));
  d->send(sentAction({0, 3, 0}));
  EXPECT_EQ(c->receive(7), concat({encodeEnemyAction({0, 3, 0}), encodeTurnStart()}));
  EXPECT_EQ(d->receive(2), encodeTurnStart());

  // A leaves: B wins; the other match goes on untouched.
  a->close();
  EXPECT_EQ(b->receive(3), encodeGameEnd(MatchResult::Won));
  // The C–D match goes on after the other one ended.
  playTurn(*c, {1, 4, 0}, *d, {1, 5, 1});
  EXPECT_EQ(c->receive(2), encodeTurnStart());
  EXPECT_EQ(d->receive(2), encodeTurnStart());
}

TEST_F(MatchServerTest, AVanishedPlayerLosesAndTheServerPairsTheNextGames) {
  startServer(seeded());
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  playTurn(*alice, {1, 1, 0}, *bob, {1, 2, 0});
  ASSERT_EQ(alice->receive(2), encodeTurnStart());
  ASSERT_EQ(bob->receive(2), encodeTurnStart());
  // Alice's Action for turn 2 is relayed, but she leaves before the turn resolves. That is why the
  // log counts only 1 turn.
  alice->send(sentAction({1, 4, 0}));
  ASSERT_EQ(bob->receive(5), encodeEnemyAction({1, 4, 0}));
  alice->close();
  EXPECT_EQ(bob->receive(3), encodeGameEnd(MatchResult::Won));
  // A Ready on its way when the match ended is let go.
  bob->send(sentAction({0, 3, 0}));

  // Carol is the third connection, so the fixture numbers her client 3. Bob queues again before
  // her.
  auto carol = connect();
  joinInOrder({{bob.get(), "Bob"}, {carol.get(), "Carol"}});
  openMatch(*bob, "Bob", *carol, "Carol", kSeed + 1);
  const std::string metrics = metricsText();
  // A player who closes the connection is counted under how="left", not as a drop.
  EXPECT_EQ(sampleValue(metrics, "tamadrop_matches_ended_total{how=\"left\"}"), "1") << metrics;
  EXPECT_EQ(sampleValue(metrics, "tamadrop_matches_ended_total{how=\"dropped\"}"), "0");
  const std::string log = server_->stopAndTakeLog();
  EXPECT_NE(
      log.find("client 1 disconnected\nmatch 1 ended after 1 turn: \"Alice\" left, \"Bob\" won\n"),
      std::string::npos)
      << log;
}

// The metrics count one dropped client, for this reason, and a match that
// ended with a drop when `inMatch`.
void expectOneDrop(const std::string& metrics, std::string_view reason, bool inMatch) {
  // Every reason label is checked, so a drop counted under the wrong reason also fails. A label
  // absent from the metrics reads as "" and fails the "0" check too.
  for (const std::string_view each :
       {"idle", "malformed", "actions", "nicknames", "unread_output", "request_during_match"}) {
    EXPECT_EQ(sampleValue(metrics,
                          "tamadrop_clients_dropped_total{reason=\"" + std::string(each) + "\"}"),
              each == reason ? "1" : "0")
        << each;
  }
  EXPECT_EQ(sampleValue(metrics, "tamadrop_matches_ended_total{how=\"dropped\"}"),
            inMatch ? "1" : "0");
}

// Byte streams that no game sends.
struct Malformed {
  // The test name, bytes sent straight after a valid Action, and the reason the log must give.
  const char* name;
  MessageBytes bytes;
  const char* reason;
};

class MalformedTest : public MatchServerTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedTest, DropsOnlyTheSenderAndItsOpponentWins) {
  startServer(seeded());
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  // A complete message before the fault still counts.
  alice->send(concat({encodeAction(1, 2, 0), GetParam().bytes}));
  EXPECT_EQ(bob->receive(8),
            concat({encodeEnemyAction({1, 2, 0}), encodeGameEnd(MatchResult::Won)}));
  EXPECT_TRUE(alice->closedByServer());
  expectOneDrop(metricsText(), "malformed", true);
  const std::string log = server_->stopAndTakeLog();
  EXPECT_NE(
      log.find(std::string("client 1 dropped: malformed message: ") + GetParam().reason + "\n"),
      std::string::npos)
      << log;
  // "client 2 d" matches both "disconnected" and "dropped", so this shows Bob was neither.
  EXPECT_EQ(log.find("client 2 d"), std::string::npos) << log;
}

// The reasons log the length byte and each Action field as a signed value, so 0xFF shows as -1 and
// 0xFE as -2. The rejected Actions sit just outside what the passing tests send: flag 0 or 1,
// column 1 to 6, rotation 0 to 3.
INSTANTIATE_TEST_SUITE_P(
    Streams, MalformedTest,
    ::testing::Values(Malformed{"UnknownCode", {9, 0}, "unknown message code 9"},
                      Malformed{"ServerCode", {0x80, 0}, "unknown message code 128"},
                      Malformed{"ShortAction", {4, 2, 1, 3}, "message code 4 with length byte 2"},
                      Malformed{"ReadyWithBody", {3, 1, 0}, "message code 3 with length byte 1"},
                      Malformed{"KeepAliveWithBody", {0, 4}, "message code 0 with length byte 4"},
                      Malformed{"UnsetFlag", {4, 3, 0xFF, 3, 0}, "Action (-1,3,0) out of range"},
                      Malformed{"FlagTwo", {4, 3, 2, 3, 0}, "Action (2,3,0) out of range"},
                      Malformed{"ColumnZero", {4, 3, 1, 0, 0}, "Action (1,0,0) out of range"},
                      Malformed{"ColumnSeven", {4, 3, 1, 7, 0}, "Action (1,7,0) out of range"},
                      Malformed{"RotationFour", {4, 3, 1, 3, 4}, "Action (1,3,4) out of range"},
                      Malformed{
                          "NegativeRotation", {4, 3, 0, 3, 0xFE}, "Action (0,3,-2) out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchServerTest, AskingForAMatchDuringOneDropsTheAsker) {
  startServer(seeded());
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  // A match request during a match drops the sender, and the opponent wins.
  bob->send(encodeRandomMatchRequest());
  EXPECT_EQ(alice->receive(3), encodeGameEnd(MatchResult::Won));
  EXPECT_TRUE(bob->closedByServer());
  expectOneDrop(metricsText(), "request_during_match", true);
}

TEST_F(MatchServerTest, AnActionFlooderIsDroppedAndItsReadingOpponentWins) {
  startServer(seeded());
  auto flooder = connect();
  auto reader = connect();
  joinInOrder({{flooder.get(), "Flood"}, {reader.get(), "Reader"}});
  openMatch(*flooder, "Flood", *reader, "Reader", kSeed);
  // Megabytes of Actions as fast as the socket takes them, until the server
  // closes the connection.
  std::thread flood([&flooder] {
    MessageBytes burst;
    // One burst holds 1000 Actions; up to 1000 bursts follow.
    for (int count = 0; count < 1000; ++count) burst = concat({burst, encodeAction(1, 3, 0)});
    try {
      for (int round = 0; round < 1000; ++round) flooder->send(burst);
    } catch (const std::runtime_error&) {
    }
  });
  int relayed = 0;
  MessageBytes message;
  // Reading stops at the first message that is not the relay. It also stops once
  // kMaxActionsPerTurn + 1 have come, so a server with no limit cannot keep this loop going.
  while ((message = reader->receiveMessage()) == encodeEnemyAction({1, 3, 0}) &&
         relayed <= kMaxActionsPerTurn) {
    ++relayed;
  }
  reader->close();
  flood.join();
  EXPECT_EQ(message, encodeGameEnd(MatchResult::Won)) << "after " << relayed << " EnemyActions";
  // Exactly kMaxActionsPerTurn Actions are relayed; the next one drops the sender before it
  // reaches the reader.
  EXPECT_EQ(relayed, kMaxActionsPerTurn);
  expectOneDrop(metricsText(), "actions", true);
  const std::string log = server_->stopAndTakeLog();
  // No turn was ever resolved, so the match line says 0 turns. The dropped flooder is reported as
  // having left.
  EXPECT_NE(log.find("client 1 dropped: sent " + std::to_string(kMaxActionsPerTurn + 1) +
                     " Actions in one turn\nmatch 1 ended after 0 turns: \"Flood\" left, "
                     "\"Reader\" won\n"),
            std::string::npos)
      << log;
}

TEST_F(MatchServerTest, AsManyActionsAsATurnMayHoldAreRelayedOnEveryTurn) {
  startServer(seeded());
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  for (int turn = 1; turn <= 3; ++turn) {
    // Each turn carries kMaxActionsPerTurn - 1 pass Actions plus one final Action, the full
    // allowance. Three turns show the count starts again after each turn start.
    for (int count = 1; count < kMaxActionsPerTurn; ++count) alice->send(encodeAction(0, 3, 0));
    alice->send(sentAction({1, 1, 0}));
    for (int count = 1; count < kMaxActionsPerTurn; ++count) {
      ASSERT_EQ(bob->receive(5), encodeEnemyAction({0, 3, 0})) << "turn " << turn;
    }
    ASSERT_EQ(bob->receive(5), encodeEnemyAction({1, 1, 0})) << "turn " << turn;
    bob->send(sentAction({0, 3, 0}));
    ASSERT_EQ(alice->receive(7), concat({encodeEnemyAction({0, 3, 0}), encodeTurnStart()}))
        << "turn " << turn;
    ASSERT_EQ(bob->receive(2), encodeTurnStart()) << "turn " << turn;
  }
  const std::string log = server_->stopAndTakeLog();
  // No line with "dropped" means the limit was never hit.
  EXPECT_EQ(log.find("dropped"), std::string::npos) << log;
}

TEST_F(MatchServerTest, AGameThatKeepsRenamingItselfIsDroppedBeforeItFloodsTheLog) {
  startServer(seeded());
  auto game = connect();
  // kMaxNicknamesPerMatch + 1 Nicknames are sent without any match in between.
  for (int count = 0; count <= kMaxNicknamesPerMatch; ++count) {
    game->send(encodeNickname("Name" + std::to_string(count)));
  }
  EXPECT_TRUE(game->closedByServer());
  expectOneDrop(metricsText(), "nicknames", false);
  const std::string log = server_->stopAndTakeLog();
  EXPECT_NE(log.find("client 1 dropped: sent " + std::to_string(kMaxNicknamesPerMatch + 1) +
                     " Nicknames for one match\n"),
            std::string::npos)
      << log;
  // The last name is the one over the limit. The drop comes before that name is logged.
  EXPECT_EQ(log.find("nickname \"Name" + std::to_string(kMaxNicknamesPerMatch) + "\""),
            std::string::npos)
      << log;
}

TEST_F(MatchServerTest, AGameThatNamesItselfForEveryMatchIsKept) {
  startServer(seeded());
  auto alice = connect();
  // One Nickname per match over kMaxNicknamesPerMatch + 1 matches. The count is per match, so
  // Alice is never dropped.
  for (int match = 0; match <= kMaxNicknamesPerMatch; ++match) {
    auto opponent = connect();
    joinInOrder({{alice.get(), "Alice"}, {opponent.get(), "Other"}});
    openMatch(*alice, "Alice", *opponent, "Other", kSeed + static_cast<uint32_t>(match));
    opponent->close();
    ASSERT_EQ(alice->receive(3), encodeGameEnd(MatchResult::Won)) << "match " << match + 1;
  }
  const std::string log = server_->stopAndTakeLog();
  EXPECT_EQ(log.find("client 1 dropped"), std::string::npos) << log;
}

TEST_F(MatchServerTest, AQuietGameIsDroppedAndOneThatKeepsAliveIsNot) {
  ServerOptions options = seeded();
  // With a 2 s timeout, the 40 beats of 100 ms below span about 4 s, twice the timeout.
  options.idleTimeout = std::chrono::seconds(2);
  startServer(options);
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  // Alice keeps alive for twice the timeout, at a pace a loaded machine can
  // keep well within it; Bob says nothing more.
  for (int beat = 0; beat < 40; ++beat) {
    alice->send(encodeKeepAlive());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(bob->closedByServer());
  EXPECT_EQ(alice->receive(3), encodeGameEnd(MatchResult::Won));
  expectOneDrop(metricsText(), "idle", true);
  const std::string log = server_->stopAndTakeLog();
  // The log gives the timeout in whole seconds.
  EXPECT_NE(log.find("client 2 dropped: sent nothing for 2 s\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("client 1 dropped"), std::string::npos) << log;
}

TEST_F(MatchServerTest, OneAddressMayHoldOnlySoManyConnections) {
  ServerOptions options = seeded();
  options.maxPerAddress = 2;
  startServer(options);
  auto first = connect();
  auto second = connect();
  // Waiting for the second connection to be logged makes sure the server counts it before the
  // third arrives.
  ASSERT_TRUE(server_->waitForLog("client 2 connected from 127.0.0.1:"));
  // This game is made without connect(), so the fixture's numbering skips it. The test then
  // expects the server to give the next accepted game the number 3.
  ScriptedClient refused(server_->port());
  EXPECT_TRUE(refused.closedByServer());
  EXPECT_TRUE(server_->waitForLog(
      "refused a connection from 127.0.0.1: it has the most open connections allowed per "
      "address (2)\n"));

  // Once one leaves, the address may connect again.
  first->close();
  // The disconnect has to be handled before the address has room again.
  ASSERT_TRUE(server_->waitForLog("client 1 disconnected"));
  auto third = connect();
  joinInOrder({{second.get(), "Second"}, {third.get(), "Third"}});
  openMatch(*second, "Second", *third, "Third", kSeed);
}

struct RefusalLines {
  int lines = 0;
  int refusals = 0;  // a line of its own counts one, a count line its count
};

// Matches both kinds of refusal line: one naming the limit, and a summary "refused N more
// connection(s) ... since the last line about it". Group 2 holds N. For example, a summary with N
// = 5 adds 5 refusals, and a single line adds 1.
RefusalLines refusalLines(const std::string& log, int limit) {
  const std::regex line(
      "refused (a connection|([0-9]+) more connections?) from 127\\.0\\.0\\.1"
      "(: it has the most open connections allowed per address \\(" +
      std::to_string(limit) + "\\)| since the last line about it)\n");
  RefusalLines found;
  for (auto match = std::sregex_iterator(log.begin(), log.end(), line);
       match != std::sregex_iterator(); ++match) {
    ++found.lines;
    found.refusals += (*match)[2].matched ? std::stoi((*match)[2].str()) : 1;
  }
  return found;
}

TEST_F(MatchServerTest, RefusalsInALoopAreLoggedOnceAndThenCounted) {
  ServerOptions options = seeded();
  options.maxPerAddress = 1;
  startServer(options);
  auto kept = connect();
  ASSERT_TRUE(server_->waitForLog("client 1 connected from 127.0.0.1:"));
  constexpr int kRefused = 20;
  for (int count = 0; count < kRefused; ++count) {
    ScriptedClient refused(server_->port());
    EXPECT_TRUE(refused.closedByServer());
  }
  // Whatever the pace, every refusal comes to be in exactly one line: its own or a count.
  EXPECT_TRUE(server_->waitForLog(
      [](const std::string& log) { return refusalLines(log, 1).refusals >= kRefused; }));
  EXPECT_EQ(sampleValue(metricsText(), "tamadrop_connections_refused_total"),
            std::to_string(kRefused));
  const std::string log = server_->stopAndTakeLog();
  EXPECT_EQ(refusalLines(log, 1).refusals, kRefused) << log;
  // Fewer lines than refusals shows that some refusals were folded into a count line.
  EXPECT_LT(refusalLines(log, 1).lines, kRefused) << log;
}

TEST_F(MatchServerTest, NoLimitPerAddressWhenItIsZero) {
  ServerOptions options = seeded();
  options.maxPerAddress = 0;
  startServer(options);
  std::vector<std::unique_ptr<ScriptedClient>> games;
  // Three times the default limit, all from 127.0.0.1. With the limit set to 0, none may be
  // refused.
  for (int count = 0; count < 3 * kDefaultMaxPerAddress; ++count) games.push_back(connect());
  EXPECT_TRUE(server_->waitForLog(" connected from 127.0.0.1:", 3 * kDefaultMaxPerAddress));
  const std::string log = server_->stopAndTakeLog();
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}

struct NameCase {
  const char* name;
  std::optional<std::string> nickname;  // none: the game sends no Nickname
  std::string shown;                    // the OpponentName its opponent gets
};

class NameTest : public MatchServerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameTest, TheOpponentGetsTheNameCutTo63BytesAtACharacter) {
  startServer(seeded());
  auto named = connect();
  auto other = connect();
  if (GetParam().nickname) {
    named->join(*GetParam().nickname);
  } else {
    named->joinWithoutName();
  }
  // The named game queues first, so it is the one whose name Other receives in its opening.
  waitUntilQueued(*named);
  joinInOrder({{other.get(), "Other"}});
  const MessageBytes expected = opening(GetParam().shown, kSeed);
  EXPECT_EQ(other->receive(expected.size()), expected);
}

const std::string kEuro = "\xE2\x82\xAC";  // three bytes in UTF-8

// The cut is at 63 bytes and never inside a character. 62 'n' plus the 3-byte euro is 65 bytes,
// and the euro would straddle byte 63, so it is dropped, leaving 62. 60 'n' plus the euro ends
// exactly at 63, so only the trailing 'n' goes. With no Nickname, the opponent is shown NO_NAME.
INSTANTIATE_TEST_SUITE_P(
    Names, NameTest,
    ::testing::Values(
        NameCase{"NoNickname", std::nullopt, "NO_NAME"}, NameCase{"Empty", std::string(), ""},
        NameCase{"LongestTheGameSends", std::string(62, 'n'), std::string(62, 'n')},
        NameCase{"SixtyThree", std::string(63, 'n'), std::string(63, 'n')},
        NameCase{"SixtyFour", std::string(64, 'n'), std::string(63, 'n')},
        NameCase{"MostALengthByteCarries", std::string(255, 'n'), std::string(63, 'n')},
        NameCase{"CharacterAcrossTheCut", std::string(62, 'n') + kEuro, std::string(62, 'n')},
        NameCase{"CharacterEndingAtTheCut", std::string(60, 'n') + kEuro + "n",
                 std::string(60, 'n') + kEuro}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchServerTest, NamesInTheLogHaveTheirControlBytesEscaped) {
  startServer(seeded());
  auto game = connect();
  joinInOrder({{game.get(), "Eve\n\x1b[2J\"quoted\"\\"}});
  const std::string log = server_->stopAndTakeLog();
  // The name goes through the server to its log line, escaped in the same way as in LogTextTest.
  EXPECT_NE(log.find("client 1 nickname \"Eve\\x0a\\x1b[2J\\\"quoted\\\"\\\\\"\n"),
            std::string::npos)
      << log;
}

}  // namespace
