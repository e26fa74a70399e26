#include "server/output_buffer.h"

#include <sys/socket.h>

#include <cerrno>

void OutputBuffer::append(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

FlushResult OutputBuffer::flushTo(int socket) {
  while (pending() > 0) {
    const ssize_t count = ::send(socket, bytes_.data() + sent_, pending(), MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Keep the unsent tail only, so a slow reader does not hold every byte it was sent.
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(sent_));
      sent_ = 0;
      return FlushResult::WouldBlock;
    }
    if (count < 0) return FlushResult::Failed;
    sent_ += static_cast<std::size_t>(count);
  }
  bytes_.clear();
  sent_ = 0;
  return FlushResult::Done;
}
