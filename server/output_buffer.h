#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum class FlushResult { Done, WouldBlock, Failed };

// Bytes waiting to go out on one non-blocking socket. What a send does not
// take stays queued for the next flush.
class OutputBuffer {
 public:
  void append(std::span<const uint8_t> bytes);
  FlushResult flushTo(int socket);
  std::size_t pending() const { return bytes_.size() - sent_; }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t sent_ = 0;  // bytes at the front that have gone out already
};
