// Plays the server's side of a network match with the input. Its bytes reach
// the game's receiver through a socket pair, piece by piece with a poll after
// each piece, as they would arrive over the network, until the game lets go of
// the connection; then the server end closes, and the game must see that. The
// local player places its pair whenever it may, so both sides' turns are
// resolved.
//
// Each input runs in a scratch folder, so the replays saved at GameEnd go to
// its ./replay, which is removed after the input; the working folder is put
// back for libFuzzer's own relative paths.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <system_error>

#include "engine/game_state.h"
#include "net/network_match.h"
#include "tests/fuzz/fixed_next_table.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

std::filesystem::path gScratchFolder;

// Pieces of an odd size end inside units at ever other offsets.
constexpr std::size_t kPieceSize = 61;

// False once the game has closed its end.
bool sendAll(int socketHandle, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socketHandle, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
  return true;
}

void pollAndPlace(NetworkMatch& match, GameState& game) {
  pollServer(match, game);
  if (match.inputOpen) confirmMove(match, game, 1);
}

void playMatch(std::span<const uint8_t> input) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::abort();
  const int serverEnd = ends[1];
  GameState game;
  setNextTable(game.core, fixedNextTable());
  setControlName(game.controls[0], "FUZZ");
  NetworkMatch match;
  match.connection.adoptSocket(ends[0]);
  for (std::size_t at = 0; at < input.size() && match.connection.isOpen(); at += kPieceSize) {
    if (!sendAll(serverEnd, input.subspan(at, std::min(kPieceSize, input.size() - at)))) break;
    pollAndPlace(match, game);
  }
  ::close(serverEnd);
  // A poll handles at most kMaxUnitsPerPoll units and every unit takes at
  // least one byte, so these polls read all that is left and see the close.
  const std::size_t pollsAfterClose = input.size() / kMaxUnitsPerPoll + 2;
  for (std::size_t poll = 0; poll < pollsAfterClose && match.connection.isOpen(); ++poll) {
    pollAndPlace(match, game);
  }
  if (match.connection.isOpen()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLog();
  gScratchFolder = makeScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path workingFolder = std::filesystem::current_path();
  std::filesystem::current_path(gScratchFolder);
  playMatch(std::span(data, size));
  std::error_code ignored;
  std::filesystem::remove_all("replay", ignored);
  std::filesystem::current_path(workingFolder);
  return 0;
}
