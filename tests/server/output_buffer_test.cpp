/*
 * Tests OutputBuffer against a non-blocking Unix socket pair: flushTo writes to one end what
 * append kept, and the test reads it back from the other. The fixture shrinks the send buffer so
 * that a large write is taken only in parts. The first test alternates flushes with reads until
 * flushTo reports Done, then checks that nothing was lost or reordered. The second closes the
 * reading end so that a flush reports Failed.
 */
#include "server/output_buffer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// A socket pair whose writing end is non-blocking with a small send buffer,
// so that a large write is taken only in parts.
class OutputBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends_), 0);
    const int small = 4096;
    ::setsockopt(ends_[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  }
  void TearDown() override {
    for (const int end : ends_) {
      if (end >= 0) ::close(end);
    }
  }
  std::vector<uint8_t> drain() {
    std::vector<uint8_t> bytes(65536);
    const ssize_t count = ::recv(ends_[1], bytes.data(), bytes.size(), 0);
    // A failed or empty recv, such as EAGAIN on the non-blocking end, gives an empty vector, which
    // ends the read loop after the flushes.
    bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return bytes;
  }

  int ends_[2] = {-1, -1};
  OutputBuffer buffer_;
};

TEST_F(OutputBufferTest, KeepsWhatASendDidNotTakeAndSendsItInOrderLater) {
  std::vector<uint8_t> sent(1 << 20);
  // The i / 251 term shifts the i * 7 pattern, which alone repeats every 256 bytes, so that chunks
  // from different offsets differ.
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 7 + i / 251);
  // Two appends check that separately appended bytes come out joined in order.
  buffer_.append(std::span(sent).first(1000));
  buffer_.append(std::span(sent).subspan(1000));
  std::vector<uint8_t> received;
  int partialFlushes = 0;
  for (FlushResult result = buffer_.flushTo(ends_[0]); result != FlushResult::Done;
       result = buffer_.flushTo(ends_[0])) {
    // Each flush short of Done must report WouldBlock and still keep bytes.
    ASSERT_EQ(result, FlushResult::WouldBlock);
    ASSERT_GT(buffer_.pending(), 0u);
    ++partialFlushes;
    const std::vector<uint8_t> chunk = drain();
    received.insert(received.end(), chunk.begin(), chunk.end());
  }
  // Bytes from the flush that reported Done can still wait in the socket, so the end is read until
  // it is empty.
  for (std::vector<uint8_t> chunk = drain(); !chunk.empty(); chunk = drain()) {
    received.insert(received.end(), chunk.begin(), chunk.end());
  }
  EXPECT_GT(partialFlushes, 0);
  EXPECT_EQ(buffer_.pending(), 0u);
  EXPECT_EQ(received, sent);
}

TEST_F(OutputBufferTest, ReportsAFailedSendWhenThePeerHasGone) {
  ::close(ends_[1]);
  // Set to -1 so that TearDown does not close it a second time.
  ends_[1] = -1;
  const uint8_t bytes[] = {4, 0};
  buffer_.append(bytes);
  EXPECT_EQ(buffer_.flushTo(ends_[0]), FlushResult::Failed);
}

}  // namespace
