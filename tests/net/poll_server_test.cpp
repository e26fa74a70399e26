// The poll shared by the network scene and the bot, against a server that
// floods, ends the match more than once or sends what the rules cannot take.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "net/network_match.h"
#include "tests/support/core_helpers.h"
#include "tests/support/count_of.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/socket_pair_fixture.h"
#include "tests/support/working_directory.h"

namespace {

const NextTable kServerTable = tableOf({{1, 2}});

// What an honest server sends when it pairs the player: about 330 bytes.
MessageBytes opening() {
  return concat({encodeMatchingEstablished(), encodeOpponentName(std::string(62, 'N')),
                 encodeNextTable(kServerTable), encodeOjamaTable(kDefaultOjamaTable),
                 encodeTurnStart()});
}

class PollServerTest : public ServerEndTest {
 protected:
  void SetUp() override { connect(match.connection); }

  int replayCount() const {
    if (!std::filesystem::is_directory("replay")) return 0;
    const std::filesystem::directory_iterator files("replay");
    return static_cast<int>(std::distance(begin(files), end(files)));
  }

  // A case of a table on a connection of its own: the fixture's server end
  // is closed, `fresh` connected in its place, and the bytes sent to it.
  void startCase(NetworkMatch& fresh, const MessageBytes& bytes) {
    closeServerEnd();
    connect(fresh.connection);
    serverSends(bytes);
  }

  NetworkMatch match;
  GameState game;

 private:
  ScratchFolder scratch_;
  WorkingDirectory workingDirectory_{scratch_.path()};
};

TEST_F(PollServerTest, AnHonestBurstIsHandledInOnePoll) {
  MessageBytes burst = opening();
  for (int32_t turn = 0; turn < 3; ++turn) {
    burst = concat({burst, encodeEnemyAction({1, 1, 0}), encodeTurnStart()});
  }
  serverSends(concat({burst, encodeEnemyAction({1, 1, 0}), encodeGameEnd(MatchResult::Won)}));

  pollServer(match, game);

  EXPECT_TRUE(match.ended);
  EXPECT_EQ(countOf(log.text(), "ターン開始通知受信"), 4) << log.text();
}

TEST_F(PollServerTest, AFloodIsHandledOverSeveralPollsWithNothingLost) {
  constexpr int kActions = 1000;
  MessageBytes flood = opening();
  for (int i = 0; i < kActions; ++i) {
    flood = concat({flood, encodeEnemyAction({1, i % 6 + 1, i % 4})});
  }
  serverSends(flood);

  pollServer(match, game);
  int polls = 1;
  EXPECT_LT(countOf(log.text(), "enemy行動通知受信"), kActions);
  while (countOf(log.text(), "enemy行動通知受信") < kActions && polls < kActions) {
    pollServer(match, game);
    ++polls;
  }

  EXPECT_EQ(countOf(log.text(), "enemy行動通知受信"), kActions);
  EXPECT_EQ(match.pendingEnemyAction, (Action{1, (kActions - 1) % 6 + 1, (kActions - 1) % 4}));
  EXPECT_TRUE(match.connection.isOpen());
}

TEST_F(PollServerTest, TheFirstGameEndEndsTheMatchAndTheConnection) {
  MessageBytes bytes = concat({opening(), encodeEnemyAction({1, 1, 0})});
  for (int i = 0; i < 50; ++i) bytes = concat({bytes, encodeGameEnd(MatchResult::Won)});
  serverSends(concat({bytes, encodeMatchingEstablished()}));

  for (int poll = 0; poll < 5; ++poll) pollServer(match, game);

  EXPECT_TRUE(match.ended);
  EXPECT_EQ(match.result, MatchResult::Won);
  EXPECT_EQ(replayCount(), 1);
  EXPECT_EQ(countOf(log.text(), "ゲーム終了時情報受信"), 1) << log.text();
  EXPECT_EQ(countOf(log.text(), "error:"), 0) << log.text();
  EXPECT_EQ(match.connection.state(), ConnectionState::Finished);
  EXPECT_EQ(serverReceives(), encodeReady());
  EXPECT_TRUE(clientHasClosed());
}

struct EndCase {
  std::string name;
  MessageBytes bytes;
  bool taken;
};

// The server may end a match once it has paired the player, even before the
// first turn, as ours does when the opponent leaves at once. A GameEnd
// before that ends no match: no replay, and the connection is lost.
TEST_F(PollServerTest, AGameEndIsTakenOnlyOnceTheMatchHasBegun) {
  const MessageBytes gameEnd = encodeGameEnd(MatchResult::Won);
  const EndCase cases[] = {
      {"alone", gameEnd, false},
      {"after the name and the tables",
       concat({encodeOpponentName("ABC"), encodeNextTable(kServerTable),
               encodeOjamaTable(kDefaultOjamaTable), gameEnd}),
       false},
      {"after MatchingEstablished", concat({encodeMatchingEstablished(), gameEnd}), true},
      {"after the opening", concat({opening(), gameEnd}), true},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LogCapture caseLog;
    NetworkMatch caseMatch;
    GameState caseGame;
    startCase(caseMatch, c.bytes);

    for (int poll = 0; poll < 3; ++poll) pollServer(caseMatch, caseGame);

    const std::string text = caseLog.text();
    EXPECT_EQ(caseMatch.ended, c.taken);
    EXPECT_EQ(replayCount(), c.taken ? 1 : 0);
    EXPECT_EQ(caseMatch.connection.state(),
              c.taken ? ConnectionState::Finished : ConnectionState::Lost);
    EXPECT_EQ(countOf(text, "ゲーム終了時情報受信"), c.taken ? 1 : 0) << text;
    if (!c.taken) {
      EXPECT_TRUE(text.ends_with("error:matching成立前にゲーム終了時情報を受信\n")) << text;
    }
    EXPECT_EQ(serverReceives(), c.taken ? encodeReady() : MessageBytes{});
    EXPECT_TRUE(clientHasClosed());
    std::filesystem::remove_all("replay");
  }
}

struct UndefinedCase {
  std::string name;
  MessageBytes bytes;
  bool lost;
};

// Each message with an undefined code is skipped with its log line, up to a
// limit per connection; the next one loses the connection, so that a server
// that sends nothing but zero bytes cannot fill the log.
TEST_F(PollServerTest, UndefinedMessagesAreSkippedOnlyUpToTheLimit) {
  MessageBytes tolerated = opening();
  for (int32_t i = 0; i < kMaxUndefinedMessages; ++i) {
    tolerated = concat({tolerated, {0x08, 0x00}, encodeEnemyAction({1, 1, 0})});
  }
  const UndefinedCase cases[] = {
      {"as many as the limit in a match", concat({tolerated, encodeGameEnd(MatchResult::Lost)}),
       false},
      {"a stream of zero bytes", MessageBytes(4096, 0), true},
      {"one more than the limit in a match",
       concat({tolerated, {0xFF, 0xFF}, encodeGameEnd(MatchResult::Lost)}), true},
  };
  for (const UndefinedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LogCapture caseLog;
    NetworkMatch caseMatch;
    GameState caseGame;
    startCase(caseMatch, c.bytes);

    for (int poll = 0; poll < 100 && caseMatch.connection.isOpen(); ++poll) {
      pollServer(caseMatch, caseGame);
    }

    const std::string text = caseLog.text();
    EXPECT_EQ(countOf(text, "未定義のメッセージ\n"), kMaxUndefinedMessages) << text;
    EXPECT_EQ(caseMatch.connection.state(),
              c.lost ? ConnectionState::Lost : ConnectionState::Finished);
    EXPECT_EQ(caseMatch.ended, !c.lost);
    if (c.lost) {
      EXPECT_TRUE(text.ends_with("error:未定義のメッセージが" +
                                 std::to_string(kMaxUndefinedMessages) + "個を超えた\n"))
          << text;
    }
    std::filesystem::remove_all("replay");
  }
}

struct MalformedCase {
  std::string name;
  MessageBytes message;
  std::string errorLine;
};

void PrintTo(const MalformedCase& malformed, std::ostream* out) {
  *out << malformed.name;
}

MessageBytes withByte(MessageBytes message, std::size_t index, uint8_t value) {
  message[index] = value;
  return message;
}

// Where a colour of the NextTable message is: the axis or the child of an entry.
constexpr std::size_t colourByte(int32_t entry, bool child) {
  return kHeaderSize + 2 * entry + (child ? 1 : 0);
}

class MalformedMessageTest : public PollServerTest,
                             public ::testing::WithParamInterface<MalformedCase> {};

// The bad message arrives with a valid GameEnd behind it, which must never be
// read: the connection is lost, the match not ended and no replay saved.
TEST_P(MalformedMessageTest, LosesTheConnectionWithOneLineAndNoReplay) {
  serverSends(concat({opening(), encodeEnemyAction({1, 1, 0}), GetParam().message,
                      encodeGameEnd(MatchResult::Won)}));

  for (int poll = 0; poll < 3; ++poll) pollServer(match, game);

  const std::string text = log.text();
  EXPECT_EQ(countOf(text, "error:"), 1) << text;
  EXPECT_TRUE(text.ends_with(GetParam().errorLine + "\n")) << text;
  EXPECT_EQ(match.connection.state(), ConnectionState::Lost);
  EXPECT_FALSE(match.ended);
  EXPECT_FALSE(match.inputOpen);
  EXPECT_EQ(replayCount(), 0);
  EXPECT_EQ(game.core.nextTable, kServerTable);
  EXPECT_EQ(game.core.ojamaTable, kDefaultOjamaTable);
  EXPECT_EQ(serverReceives(), encodeReady());
  EXPECT_TRUE(clientHasClosed());
}

const MessageBytes kNextTable = encodeNextTable(kServerTable);
const MessageBytes kOjamaTable = encodeOjamaTable(kDefaultOjamaTable);
const std::string kBadColour = "error:Nextテーブルに範囲外の色";
const std::string kBadColumn = "error:おじゃまテーブルに範囲外の列";

INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedMessageTest,
    ::testing::Values(
        MalformedCase{"ResultZero", withByte(encodeGameEnd(MatchResult::Won), 2, 0),
                      "error:ゲーム終了時情報の結果が不正(0)"},
        MalformedCase{"ResultFour", withByte(encodeGameEnd(MatchResult::Won), 2, 4),
                      "error:ゲーム終了時情報の結果が不正(4)"},
        MalformedCase{"Result127", withByte(encodeGameEnd(MatchResult::Won), 2, 0x7F),
                      "error:ゲーム終了時情報の結果が不正(127)"},
        MalformedCase{"ResultMinusOne", withByte(encodeGameEnd(MatchResult::Won), 2, 0xFF),
                      "error:ゲーム終了時情報の結果が不正(-1)"},
        MalformedCase{"FirstAxisZero", withByte(kNextTable, colourByte(0, false), 0), kBadColour},
        MalformedCase{"LastChildFive", withByte(kNextTable, colourByte(127, true), 5), kBadColour},
        MalformedCase{"MiddleAxisMinusOne", withByte(kNextTable, colourByte(64, false), 0xFF),
                      kBadColour},
        MalformedCase{"FirstColumnZero", withByte(kOjamaTable, kHeaderSize, 0), kBadColumn},
        MalformedCase{"LastColumnSeven", withByte(kOjamaTable, kHeaderSize + 5, 7), kBadColumn},
        MalformedCase{"ColumnMinusOne", withByte(kOjamaTable, kHeaderSize + 2, 0xFF), kBadColumn}),
    [](const auto& info) { return info.param.name; });

}  // namespace
