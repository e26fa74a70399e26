#include "server/orderly_close.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace {

// A peer that keeps sending gets its reset after this much.
constexpr int kMostReadsBeforeClose = 4;

}  // namespace

void closeAfterUnreadInput(int socket) {
  std::array<uint8_t, 16384> unread;
  for (int read = 0; read < kMostReadsBeforeClose; ++read) {
    if (::recv(socket, unread.data(), unread.size(), MSG_DONTWAIT) <= 0) break;
  }
  ::close(socket);
}
