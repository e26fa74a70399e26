/*
 * Checks how the connection cuts the server's byte stream into units: a two-byte header of code
 * and length byte, then, for codes with a body, a body whose phase and size come from the code.
 * The fixture's poll drains every complete unit in one pass by calling receiveUnit, copying unit()
 * and unitSize(), then advanceReceive. A body split over several writes yields nothing until its
 * last byte arrives. Undefined codes are skipped as two bytes with one log line, and a server
 * close is reported once and ends all later reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/socket_pair_fixture.h"

namespace {

// One complete unit as the polling loop hands it on.
struct Unit {
  // The phase the connection reported when the unit completed; equality checks it together with
  // the bytes.
  ReceivePhase phase;
  std::vector<uint8_t> bytes;
  // Defaulted equality compares phase and bytes, so comparing vectors of units checks order, count
  // and contents at once.
  bool operator==(const Unit&) const = default;
};

// Lets gtest print units in failure messages: the phase as its integer value and each byte in
// decimal.
void PrintTo(const Unit& unit, std::ostream* out) {
  *out << "phase " << static_cast<int>(unit.phase) << ", " << unit.bytes.size() << " bytes:";
  for (uint8_t byte : unit.bytes) *out << ' ' << static_cast<int>(byte);
}

// A header unit is always the code byte followed by the length byte, reported in the Header phase.
Unit header(uint8_t code, uint8_t length) {
  return {ReceivePhase::Header, {code, length}};
}

// Bytes 0, 1, ..., count - 1, wrapping modulo 256; numbered(256) holds each byte value exactly
// once.
std::vector<uint8_t> numbered(int count) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(i));
  return bytes;
}

class ReceiveTest : public SocketPairTest {
 protected:
  // One frame's polling: every unit that is complete, in arrival order.
  std::vector<Unit> poll() {
    std::vector<Unit> units;
    // The bytes are copied out before advanceReceive is called, which moves the connection on to
    // the next unit.
    while (connection.receiveUnit()) {
      units.push_back({connection.receivePhase(),
                       {connection.unit(), connection.unit() + connection.unitSize()}});
      connection.advanceReceive();
    }
    return units;
  }
};

// Seven bytes in one write: header 05 03, three action bytes, header 04 00; all three units come
// out of a single poll.
TEST_F(ReceiveTest, TwoMessagesInOneWriteCompleteInOrder) {
  serverSends({0x05, 0x03, 0xFF, 0x02, 0x01, 0x04, 0x00});
  const std::vector<Unit> units = poll();
  ASSERT_EQ(units, (std::vector<Unit>{header(0x05, 0x03),
                                      {ReceivePhase::EnemyActionBody, {0xFF, 0x02, 0x01}},
                                      header(0x04, 0x00)}));
  // signedByte reads the action bytes as signed, so 0xFF becomes -1.
  const std::vector<uint8_t>& action = units[1].bytes;
  EXPECT_EQ(signedByte(action[0]), -1);
  EXPECT_EQ(signedByte(action[1]), 2);
  EXPECT_EQ(signedByte(action[2]), 1);
}

// The header completes after its second byte even though the length byte is 0, but the 256-byte
// body stays incomplete after 100 and then 155 more bytes, and completes only with byte 256.
TEST_F(ReceiveTest, NextTableCompletesOnlyWithItsLastBodyByte) {
  const std::vector<uint8_t> body = numbered(256);
  serverSends({0x03});
  EXPECT_TRUE(poll().empty());
  serverSends({0x00});
  EXPECT_EQ(poll(), std::vector<Unit>{header(0x03, 0x00)});
  serverSends({body.begin(), body.begin() + 100});
  EXPECT_TRUE(poll().empty());
  serverSends({body.begin() + 100, body.end() - 1});
  EXPECT_TRUE(poll().empty());
  serverSends({body.back()});
  EXPECT_EQ(poll(), (std::vector<Unit>{{ReceivePhase::NextTableBody, body}}));
}

// Code 2 with length byte 0 yields an empty name body at once, so the following 01 00 is read as
// the next header.
TEST_F(ReceiveTest, EmptyOpponentNameCompletesAtOnce) {
  serverSends({0x02, 0x00, 0x01, 0x00});
  EXPECT_EQ(poll(),
            (std::vector<Unit>{
                header(0x02, 0x00), {ReceivePhase::OpponentNameBody, {}}, header(0x01, 0x00)}));
}

// Here the length byte, 3, sets the name body's size, unlike the fixed-size codes below.
TEST_F(ReceiveTest, OpponentNameBodyHasTheAnnouncedLength) {
  serverSends({0x02, 0x03, 'A', 'B', 'C', 0x04, 0x00});
  EXPECT_EQ(poll(), (std::vector<Unit>{header(0x02, 0x03),
                                       {ReceivePhase::OpponentNameBody, {'A', 'B', 'C'}},
                                       header(0x04, 0x00)}));
}

// A length byte of 128 or more still counts the bytes that follow, so the
// next message is read as a header.
class LongNameTest : public ReceiveTest, public ::testing::WithParamInterface<uint8_t> {};

// numbered(GetParam()) gives a name exactly as long as the length byte says; nothing may be
// logged.
TEST_P(LongNameTest, KeepsTheStreamInStep) {
  const std::vector<uint8_t> name = numbered(GetParam());
  serverSends(concat({{0x02, GetParam()}, name, {0x04, 0x00}}));
  EXPECT_EQ(poll(), (std::vector<Unit>{header(0x02, GetParam()),
                                       {ReceivePhase::OpponentNameBody, name},
                                       header(0x04, 0x00)}));
  EXPECT_EQ(log.text(), "");
}

// The values sit on both sides of 127/128, where a signed reading of the length byte would turn
// negative.
INSTANTIATE_TEST_SUITE_P(LengthBytes, LongNameTest, ::testing::Values(127, 128, 200, 255),
                         [](const auto& info) { return "Length" + std::to_string(info.param); });

// A message code, the phase its body is reported in, and the body's byte count.
struct BodyCase {
  uint8_t code;
  ReceivePhase phase;
  int size;
};

// The body length comes from the code; the header's length byte is not
// looked at.
class FixedBodyTest : public ReceiveTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(FixedBodyTest, ReadsTheBodyInItsPhase) {
  const std::vector<uint8_t> body = numbered(GetParam().size);
  // Each code is sent twice with different length bytes, and both times the body must have the
  // same fixed size.
  for (uint8_t lengthByte : {uint8_t{0}, uint8_t{9}}) {
    serverSends(concat({{GetParam().code, lengthByte}, body, {0x01, 0x00}}));
    EXPECT_EQ(poll(), (std::vector<Unit>{header(GetParam().code, lengthByte),
                                         {GetParam().phase, body},
                                         header(0x01, 0x00)}));
  }
}

// Code 3 has a 256-byte body, code 5 has 3, code 6 has 1, code 7 has 6.
INSTANTIATE_TEST_SUITE_P(Messages, FixedBodyTest,
                         ::testing::Values(BodyCase{0x03, ReceivePhase::NextTableBody, 256},
                                           BodyCase{0x05, ReceivePhase::EnemyActionBody, 3},
                                           BodyCase{0x06, ReceivePhase::GameEndBody, 1},
                                           BodyCase{0x07, ReceivePhase::OjamaTableBody, 6}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

class UndefinedCodeTest : public ReceiveTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(UndefinedCodeTest, IsSkippedAsTwoBytes) {
  // The length byte 0x03 is ignored: the next two bytes, 04 00, must be read as a header, not as a
  // body.
  serverSends({GetParam(), 0x03, 0x04, 0x00});
  EXPECT_EQ(poll(), (std::vector<Unit>{header(GetParam(), 0x03), header(0x04, 0x00)}));
  EXPECT_EQ(log.text(), "未定義のメッセージ\n");
}

// Codes below, just above and far above the defined range 0x01 to 0x07.
INSTANTIATE_TEST_SUITE_P(Codes, UndefinedCodeTest, ::testing::Values(0x00, 0x08, 0x82, 0xFF),
                         [](const auto& info) { return "Code" + std::to_string(info.param); });

TEST_F(ReceiveTest, ServerClosingIsReportedOnceAndEndsReading) {
  // Header 01 00, header 05 03 and one of its three body bytes, then close: only the two headers
  // complete and the partial body is dropped.
  serverSends({0x01, 0x00, 0x05, 0x03, 0x00});
  closeServerEnd();
  EXPECT_EQ(poll(), (std::vector<Unit>{header(0x01, 0x00), header(0x05, 0x03)}));
  EXPECT_EQ(connection.state(), ConnectionState::Lost);
  const std::string report = log.text();
  EXPECT_TRUE(report.starts_with("error:")) << report;
  // Exactly one newline means the close is logged as a single line.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;

  // Once lost, receiveUnit returns false and adds nothing to the log.
  EXPECT_FALSE(connection.receiveUnit());
  EXPECT_EQ(log.text(), report);
}

// With nothing written, an empty read must not be taken for a closed connection: no units, still
// open, nothing logged.
TEST_F(ReceiveTest, NothingWaitingIsNotAClosedConnection) {
  EXPECT_TRUE(poll().empty());
  EXPECT_TRUE(connection.isOpen());
  EXPECT_EQ(log.text(), "");
}

}  // namespace
