/*
 * Drives many client games against a match server from one thread. The constructor connects each
 * game and sends its join, then runUntil waits on one epoll set, reads whole messages, answers
 * them and flushes the replies. Each game's epoll data holds its index into games_, which is how
 * an event finds its Game, so games_ must not be resized after construction. The counters
 * turnEnds_, gameEnds_ and playing_ are shared by all games, and the header halves the first two
 * because both games of a match see each turn's end. Two /proc readers report a process's resident
 * memory and processor time.
 */
#include "benchmarks/server_load.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "protocol/protocol.h"

namespace {

int connectTo(uint16_t port) {
  // If ::socket fails, connect is skipped and the same throw reports errno from socket.
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (socket < 0 ||
      ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error(std::string("load game cannot connect: ") + std::strerror(errno));
  }
  // Turning Nagle off sends each small reply at once instead of holding it for the previous one's
  // acknowledgement.
  const int noDelay = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  return socket;
}

}  // namespace

ServerLoad::ServerLoad(uint16_t port, int32_t games)
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)), games_(static_cast<std::size_t>(games)) {
  for (std::size_t index = 0; index < games_.size(); ++index) {
    Game& game = games_[index];
    game.socket = connectTo(port);
    const MessageBytes join =
        concat({encodeNickname("load-" + std::to_string(index)), encodeRandomMatchRequest()});
    // The join goes out while the socket still blocks, and any short count throws.
    if (::send(game.socket, join.data(), join.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(join.size())) {
      throw std::runtime_error("load game cannot join");
    }
    ::fcntl(game.socket, F_SETFL, O_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    // The event carries an index rather than a pointer because games_ holds each Game by value.
    event.data.u64 = index;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, game.socket, &event);
  }
}

ServerLoad::~ServerLoad() {
  for (const Game& game : games_) ::close(game.socket);
  ::close(epoll_);
}

bool ServerLoad::runUntil(const std::function<bool()>& done, std::chrono::seconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::array<epoll_event, 512> events;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The 100 ms timeout makes the loop recheck done() and the deadline even when no traffic
    // arrives.
    const int count = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 100);
    for (int e = 0; e < count; ++e) {
      Game& game = games_[events[e].data.u64];
      // Pending output is flushed before reading, which may append more.
      if ((events[e].events & EPOLLOUT) != 0 && !flush(game)) return false;
      if ((events[e].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0 && !readFrom(game))
        return false;
    }
  }
  return true;
}

bool ServerLoad::readFrom(Game& game) {
  std::array<uint8_t, 4096> buffer;
  const ssize_t count = ::recv(game.socket, buffer.data(), buffer.size(), 0);
  // EAGAIN or EINTR is only a wake without data; a count of 0 means the server closed, which ends
  // runUntil with false.
  if (count < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  if (count <= 0) return false;
  game.input.insert(game.input.end(), buffer.begin(), buffer.begin() + count);
  std::size_t used = 0;
  // serverBodySize reads the first two header bytes; an unknown header ends the run, and a partial
  // message stays in input until more bytes arrive. Consumed bytes are erased once after the loop
  // rather than once per message.
  while (game.input.size() - used >= static_cast<std::size_t>(kHeaderSize)) {
    const std::optional<int32_t> body = serverBodySize(game.input[used], game.input[used + 1]);
    if (!body) return false;
    const auto size = static_cast<std::size_t>(kHeaderSize + *body);
    if (game.input.size() - used < size) break;
    handle(game, game.input[used]);
    used += size;
  }
  game.input.erase(game.input.begin(), game.input.begin() + static_cast<std::ptrdiff_t>(used));
  return flush(game);
}

void ServerLoad::handle(Game& game, uint8_t code) {
  switch (static_cast<ServerMessage>(code)) {
    case ServerMessage::MatchingEstablished:
      game.output.append(encodeReady());
      return;
    case ServerMessage::TurnStart: {
      // The first TurnStart of a game marks it as playing, and every later one counts the end of
      // the previous turn, which both games of the match count.
      if (game.playing) {
        ++turnEnds_;
      } else {
        game.playing = true;
        ++playing_;
      }
      game.output.append(encodeAction(1, game.nextColumn, 0));
      game.output.append(encodeReady());
      // Columns cycle 1 to 6: 3 % 6 + 1 = 4, and 6 % 6 + 1 = 1.
      game.nextColumn = game.nextColumn % 6 + 1;
      return;
    }
    case ServerMessage::GameEnd:
      // GameEnd also closes the last turn, and playing_ drops only for a game that had started.
      ++turnEnds_;
      ++gameEnds_;
      if (game.playing) --playing_;
      game.playing = false;
      game.output.append(encodeRandomMatchRequest());
      return;
    default:
      return;
  }
}

bool ServerLoad::flush(Game& game) {
  const FlushResult result = game.output.flushTo(game.socket);
  if (result == FlushResult::Failed) return false;
  // EPOLLOUT is registered only while output is stuck behind a full socket, and the registration
  // changes only when that state changes, so a writable socket does not keep waking the loop.
  const bool wanted = result == FlushResult::WouldBlock;
  if (wanted != game.waitingToSend) {
    game.waitingToSend = wanted;
    epoll_event event{};
    event.events = wanted ? EPOLLIN | EPOLLOUT : EPOLLIN;
    event.data.u64 = static_cast<uint64_t>(&game - games_.data());
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, game.socket, &event);
  }
  return true;
}

int64_t residentKiB(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // A VmRSS line holds the size in kB after spaces; stoll skips the spaces and stops at the
    // unit. The result is 0 when the file or the line is missing.
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  }
  return 0;
}

double processorSeconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text{std::istreambuf_iterator<char>(stat), {}};
  // The fields after the command name, which ends at the last ')': state is
  // the first of them, user and system time the 12th and 13th.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int index = 0; index < 13 && fields >> field; ++index) {
    // Indices 11 and 12 are the user and system times in clock ticks, converted to seconds by
    // _SC_CLK_TCK.
    if (index >= 11) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}
