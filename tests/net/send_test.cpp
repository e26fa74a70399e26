// What the connection does when the server does not take its bytes: they
// wait, in order, up to a bound; a failed send loses the connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/count_of.h"
#include "tests/support/socket_pair_fixture.h"

namespace {

// The filler is written by the fixture to fill the socket buffer, so filler bytes can be told
// apart from message bytes.
constexpr uint8_t kFiller = 0xEE;

using SendTest = SocketPairTest;

// fillTowardsServer fills the send direction so the connection's writes cannot go through; the
// first read drains only the filler, and sendUnsent then delivers action and ready in order. In
// the second round ready waits and sendKeepAlive puts it on the wire ahead of the keep-alive, so a
// new send pushes waiting bytes out first.
TEST_F(SendTest, BytesTheSocketDoesNotTakeLeaveFirstOnceItDoes) {
  const std::size_t filled = fillTowardsServer(kFiller);
  connection.sendAction(1, 2, 3);
  connection.sendReady();
  EXPECT_EQ(serverReceives(), std::vector<uint8_t>(filled, kFiller));

  connection.sendUnsent();
  EXPECT_EQ(serverReceives(), concat({encodeAction(1, 2, 3), encodeReady()}));

  const std::size_t refilled = fillTowardsServer(kFiller);
  connection.sendReady();
  EXPECT_EQ(serverReceives(), std::vector<uint8_t>(refilled, kFiller));
  connection.sendKeepAlive();
  EXPECT_EQ(serverReceives(), concat({encodeReady(), encodeKeepAlive()}));
  EXPECT_TRUE(connection.isOpen());
  EXPECT_EQ(countOf(log.text(), "error:"), 0) << log.text();
}

TEST_F(SendTest, MoreThanTheBoundWaitingLosesTheConnectionOnce) {
  const std::size_t filled = fillTowardsServer(kFiller);
  std::size_t waiting = 0;
  // The 2 * kMaxUnsentBytes cap ends the loop even if the connection were never lost.
  while (connection.isOpen() && waiting <= 2 * kMaxUnsentBytes) {
    connection.sendAction(1, 2, 3);
    waiting += encodeAction(1, 2, 3).size();
  }

  EXPECT_EQ(connection.state(), ConnectionState::Lost);
  EXPECT_GT(waiting, kMaxUnsentBytes);
  // waiting includes the action that crossed the bound, so it exceeds kMaxUnsentBytes by at most
  // one action's size.
  EXPECT_LE(waiting, kMaxUnsentBytes + encodeAction(1, 2, 3).size());
  const std::string text = log.text();
  EXPECT_EQ(countOf(text, "error:"), 1) << text;
  EXPECT_TRUE(text.ends_with("actionを送信(1,2,3)\nerror:サーバが受け取らない送信データが" +
                             std::to_string(kMaxUnsentBytes) + "バイトを超えた\n"))
      << text;
  connection.sendReady();
  EXPECT_EQ(log.text(), text);
  // None of the waiting bytes reach the server after the loss, only the filler, and the client has
  // closed its end.
  EXPECT_EQ(serverReceives(), std::vector<uint8_t>(filled, kFiller));
  EXPECT_TRUE(clientHasClosed());
}

TEST_F(SendTest, AFailedSendLosesTheConnectionWithOneLineAndEndsSendingAndReading) {
  // With the server end closed, the next send fails with EPIPE, which shows in the log as "Broken
  // pipe".
  closeServerEnd();

  connection.sendReady();

  EXPECT_EQ(connection.state(), ConnectionState::Lost);
  EXPECT_EQ(log.text(), "readyを送信\nerror:サーバへの送信に失敗(Broken pipe)\n");
  // After the loss, sending, flushing and receiving all do nothing and write nothing to the log.
  connection.sendAction(1, 3, 0);
  connection.sendKeepAlive();
  connection.sendUnsent();
  EXPECT_FALSE(connection.receiveUnit());
  EXPECT_EQ(log.text(), "readyを送信\nerror:サーバへの送信に失敗(Broken pipe)\n");
}

}  // namespace
