/*
 * Checks the bytes ServerConnection writes to the socket for each client message, and the log line
 * each one produces. Every message is a type byte, a length byte and then that many payload bytes.
 * Nicknames longer than 62 bytes are cut back to a whole UTF-8 character, with a log line that
 * gives both sizes. Control bytes in a nickname go on the wire unchanged but appear as \xNN
 * escapes in the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/socket_pair_fixture.h"

namespace {

struct ClientMessageCase {
  std::string name;
  std::function<void(ServerConnection&)> send;
  std::vector<uint8_t> bytes;
  std::string log;
};

std::vector<uint8_t> nicknameMessage(const std::string& nickname) {
  // The expected nickname message: type 0x01, the length in one byte, then the raw bytes. The
  // length cast keeps only the low 8 bits, which is enough for the 62-byte cases here.
  std::vector<uint8_t> bytes{0x01, static_cast<uint8_t>(nickname.size())};
  bytes.insert(bytes.end(), nickname.begin(), nickname.end());
  return bytes;
}

std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

const std::string k62Bytes(62, 'n');
const std::string k63Bytes(63, 'n');
// 21 three-byte characters: the 63-byte cut would split the last one.
const std::string kJapanese63Bytes = repeated("あ", 21);

class ClientMessageTest : public SocketPairTest,
                          public ::testing::WithParamInterface<ClientMessageCase> {};

// send writes through the client end of the socket pair, serverReceives returns what reached the
// other end, and log holds the lines written during the call.
TEST_P(ClientMessageTest, SendsTheBytesAndLogsTheLine) {
  GetParam().send(connection);
  EXPECT_EQ(serverReceives(), GetParam().bytes);
  EXPECT_EQ(log.text(), GetParam().log);
}

// Action arguments go out as single bytes, so -1 becomes 0xFF. KeepAlive logs nothing. 63 ASCII
// bytes are cut to 62, while 21 three-byte characters are cut to 60, because 62 would split the
// 21st character. Each case's name field becomes its gtest parameter name.
INSTANTIATE_TEST_SUITE_P(
    EveryMessage, ClientMessageTest,
    ::testing::Values(
        ClientMessageCase{
            "KeepAlive", [](ServerConnection& c) { c.sendKeepAlive(); }, {0x00, 0x00}, ""},
        ClientMessageCase{"RandomMatchRequest",
                          [](ServerConnection& c) { c.sendRandomMatchRequest(); },
                          {0x02, 0x00},
                          "ランダムマッチに参加申請を送信\n"},
        ClientMessageCase{
            "Ready", [](ServerConnection& c) { c.sendReady(); }, {0x03, 0x00}, "readyを送信\n"},
        ClientMessageCase{"ActionPlace",
                          [](ServerConnection& c) { c.sendAction(1, 4, 2); },
                          {0x04, 0x03, 0x01, 0x04, 0x02},
                          "actionを送信(1,4,2)\n"},
        ClientMessageCase{"ActionRightmostColumn",
                          [](ServerConnection& c) { c.sendAction(1, 6, 3); },
                          {0x04, 0x03, 0x01, 0x06, 0x03},
                          "actionを送信(1,6,3)\n"},
        ClientMessageCase{"ActionPass",
                          [](ServerConnection& c) { c.sendAction(0, 3, 0); },
                          {0x04, 0x03, 0x00, 0x03, 0x00},
                          "actionを送信(0,3,0)\n"},
        ClientMessageCase{"ActionNegativeFlag",
                          [](ServerConnection& c) { c.sendAction(-1, 0, 0); },
                          {0x04, 0x03, 0xFF, 0x00, 0x00},
                          "actionを送信(-1,0,0)\n"},
        ClientMessageCase{"Nickname",
                          [](ServerConnection& c) { c.sendNickname("ABC"); },
                          {0x01, 0x03, 0x41, 0x42, 0x43},
                          "ニックネームを送信:ABC\n"},
        ClientMessageCase{"EmptyNickname",
                          [](ServerConnection& c) { c.sendNickname(""); },
                          {0x01, 0x00},
                          "ニックネームを送信:\n"},
        ClientMessageCase{"NicknameThatJustFits",
                          [](ServerConnection& c) { c.sendNickname(k62Bytes); },
                          nicknameMessage(k62Bytes), "ニックネームを送信:" + k62Bytes + "\n"},
        ClientMessageCase{"NicknameOneByteTooLong",
                          [](ServerConnection& c) { c.sendNickname(k63Bytes); },
                          nicknameMessage(k62Bytes),
                          "ニックネームが長すぎるため63バイトから62バイトに切り詰め\n"
                          "ニックネームを送信:" +
                              k62Bytes + "\n"},
        ClientMessageCase{"LongNicknameCutBeforeASplitCharacter",
                          [](ServerConnection& c) { c.sendNickname(kJapanese63Bytes); },
                          nicknameMessage(repeated("あ", 20)),
                          "ニックネームが長すぎるため63バイトから60バイトに切り詰め\n"
                          "ニックネームを送信:" +
                              repeated("あ", 20) + "\n"},
        // Control bytes go out as they are and reach the log escaped.
        ClientMessageCase{"NicknameThatRetitlesATerminal",
                          [](ServerConnection& c) { c.sendNickname("\x1b]2;pwned\x07"); },
                          nicknameMessage("\x1b]2;pwned\x07"),
                          "ニックネームを送信:\\x1b]2;pwned\\x07\n"},
        ClientMessageCase{"NicknameThatClearsATerminal",
                          [](ServerConnection& c) { c.sendNickname("A\x1b[2JB"); },
                          nicknameMessage("A\x1b[2JB"), "ニックネームを送信:A\\x1b[2JB\n"},
        ClientMessageCase{"NicknameWithAnEightBitControl",
                          [](ServerConnection& c) {
                            // Each of this character's two bytes is escaped separately in the log,
                            // while the plain text after it is logged as it is.
                            c.sendNickname(
                                "\xc2\x9b"
                                "31m");
                          },
                          nicknameMessage("\xc2\x9b"
                                          "31m"),
                          "ニックネームを送信:\\xc2\\x9b31m\n"}),
    [](const auto& info) { return info.param.name; });

// Messages sent back to back arrive joined in send order with nothing between them: 5 action
// bytes, then 2 ready bytes, then 2 keepalive bytes, 9 in all.
TEST_F(SocketPairTest, MessagesLeaveInTheOrderTheyAreSent) {
  connection.sendAction(1, 2, 3);
  connection.sendReady();
  connection.sendKeepAlive();
  EXPECT_EQ(serverReceives(),
            (std::vector<uint8_t>{0x04, 0x03, 0x01, 0x02, 0x03, 0x03, 0x00, 0x00, 0x00}));
}

}  // namespace
