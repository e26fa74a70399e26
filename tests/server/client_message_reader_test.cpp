/*
 * Feeds a stream that holds each client message to ClientMessageReader in three ways: in one
 * chunk, split at every byte offset and one byte at a time. Each way must give the same events, so
 * the reader has to keep partial messages between feed calls. Other tests check that a nickname's
 * length byte alone bounds it and that a fault stops all further reading.
 */
#include "server/client_message_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "protocol/protocol.h"

namespace {

// Every message a game sends, two Actions at the edges of their ranges and an
// empty nickname among them.
const MessageBytes kStream =
    concat({encodeKeepAlive(), encodeNickname("Zeru"), encodeRandomMatchRequest(), encodeReady(),
            encodeAction(1, 6, 3), encodeNickname(""), encodeAction(0, 1, 0)});

// Renders each event as its numeric code, plus the nickname in quotes or the Action as
// (flag,column,rotation), so whole event lists compare as one string.
std::string describe(const std::vector<ClientEvent>& events) {
  std::string text;
  for (const ClientEvent& event : events) {
    text += std::to_string(static_cast<int>(event.code));
    if (event.code == ClientMessage::Nickname) text += "'" + event.nickname + "'";
    if (event.code == ClientMessage::ActionMessage) {
      text += "(" + std::to_string(event.action.flag) + "," + std::to_string(event.action.column) +
              "," + std::to_string(event.action.rotation) + ")";
    }
    text += " ";
  }
  return text;
}

// Codes follow the stream's order: keep-alive 0, nickname 1, match request 2, ready 3, action 4.
const std::string kExpected = "0 1'Zeru' 2 3 4(1,6,3) 1'' 4(0,1,0) ";

TEST(ClientMessageReaderTest, ReadsEveryMessageInOneChunk) {
  ClientMessageReader reader;
  const DecodedChunk chunk = reader.feed(kStream);
  EXPECT_EQ(describe(chunk.events), kExpected);
  EXPECT_EQ(chunk.error, "");
}

TEST(ClientMessageReaderTest, ReadsTheSameWhereverTheStreamIsSplit) {
  // Both ends are included: cut 0 feeds an empty span first, and cut == size feeds an empty span
  // last.
  for (std::size_t cut = 0; cut <= kStream.size(); ++cut) {
    ClientMessageReader reader;
    std::vector<ClientEvent> events = reader.feed(std::span(kStream).first(cut)).events;
    for (const ClientEvent& event : reader.feed(std::span(kStream).subspan(cut)).events) {
      events.push_back(event);
    }
    EXPECT_EQ(describe(events), kExpected) << "cut at " << cut;
  }
}

TEST(ClientMessageReaderTest, ReadsOneByteAtATime) {
  ClientMessageReader reader;
  std::vector<ClientEvent> events;
  for (const uint8_t byte : kStream) {
    for (const ClientEvent& event : reader.feed(std::span(&byte, 1)).events)
      events.push_back(event);
  }
  EXPECT_EQ(describe(events), kExpected);
}

TEST(ClientMessageReaderTest, TakesANicknameAsLongAsItsLengthByteSays) {
  // 255 bytes of 0xFF is the longest name the length byte allows, and its bytes are taken as they
  // are.
  const std::string name(255, '\xFF');
  ClientMessageReader reader;
  const DecodedChunk chunk = reader.feed(concat({encodeNickname(name), encodeReady()}));
  ASSERT_EQ(chunk.events.size(), 2u);
  EXPECT_EQ(chunk.events[0].nickname, name);
}

TEST(ClientMessageReaderTest, ReadsNothingAfterAFault) {
  ClientMessageReader reader;
  // The Action (1,9,0) has column 9, which is out of range, so the Ready before it is read and the
  // one after it is not.
  const DecodedChunk first = reader.feed(concat({encodeReady(), {4, 3, 1, 9, 0}, encodeReady()}));
  EXPECT_EQ(describe(first.events), "3 ");
  EXPECT_EQ(first.error, "Action (1,9,0) out of range");
  const DecodedChunk later = reader.feed(encodeReady());
  EXPECT_TRUE(later.events.empty());
  // The fault is kept: a later chunk reports the same error and no events.
  EXPECT_EQ(later.error, first.error);
}

}  // namespace
