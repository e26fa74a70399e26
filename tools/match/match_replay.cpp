/*
 * Writes a match's replay while the replay writer's log lines are caught in memory, then sends
 * them on: to the normal log stream when writing succeeded and to standard error when it failed,
 * so the reason shows even when the log is silenced. capturingLog swaps the log stream around one
 * call and restores it; writeMatchReplay chooses between an explicit path and the game's numbered
 * replay folder.
 */
#include "tools/match/match_replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/log.h"
#include "replay/replay_file.h"

namespace {

struct Captured {
  int32_t result;
  std::string log;
};

// Runs `write` with the log going into memory.
template <typename Write>
Captured capturingLog(Write write) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* capture = ::open_memstream(&text, &size);
  if (capture == nullptr) return {-1, "error:ログを取り込めません\n"};
  std::FILE* previous = logStream();
  setLogStream(capture);
  const int32_t result = write();
  setLogStream(previous);
  // Closing the memory stream settles text and size, so they are read only after fclose, and the
  // buffer is then freed.
  std::fclose(capture);
  Captured captured{result, std::string(text, size)};
  std::free(text);
  return captured;
}

}  // namespace

std::optional<std::string> writeMatchReplay(const GameState& game,
                                            const std::optional<std::string>& outPath) {
  std::string path = outPath.value_or("");
  const Captured saved = capturingLog([&] {
    return outPath ? writeReplayFile(path, replayDataOf(game)) : saveReplay(game, &path);
  });
  std::FILE* echo = saved.result == 0 ? logStream() : stderr;
  std::fwrite(saved.log.data(), 1, saved.log.size(), echo);
  if (saved.result != 0) return std::nullopt;
  return path;
}
