/*
 * Writes a game's replay either to a path the caller gives or to one that saveReplay picks. The
 * write runs with the log redirected into a memory stream, so the chosen path can be read back
 * from saveReplay's success line. The captured text is then echoed to the usual log on success, or
 * to standard error on failure.
 */
#include "tools/match_replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/log.h"
#include "replay/replay_file.h"

namespace {

constexpr std::string_view kSavedLine = "リプレイを保存しました:";

struct Captured {
  int32_t result;
  std::string log;
};

// Runs `write` with the log going into memory.
template <typename Write>
Captured capturingLog(Write write) {
  char* text = nullptr;
  std::size_t size = 0;
  // text and size describe the buffer only after the stream is flushed or closed. That is why the
  // string is built after fclose. The buffer comes from malloc and must be released with free.
  std::FILE* capture = ::open_memstream(&text, &size);
  if (capture == nullptr) return {-1, "error:ログを取り込めません\n"};
  std::FILE* previous = logStream();
  setLogStream(capture);
  const int32_t result = write();
  // The previous stream is restored before the capture is closed, so no later log line goes to a
  // closed stream.
  setLogStream(previous);
  std::fclose(capture);
  Captured captured{result, std::string(text, size)};
  std::free(text);
  return captured;
}

// saveReplay tells the path it chose only in its success line.
std::string savedPath(std::string_view log) {
  const std::size_t start = log.find(kSavedLine);
  if (start == std::string_view::npos) return {};
  const std::size_t begin = start + kSavedLine.size();
  // When no newline follows, find gives npos and substr stops at the end of the log. For example,
  // the log line "…:/r/a.rpl\n" yields "/r/a.rpl".
  return std::string(log.substr(begin, log.find('\n', begin) - begin));
}

}  // namespace

ReplayData replayOf(const GameState& game) {
  ReplayData data;
  data.name1 = game.controls[0].name;
  data.name2 = game.controls[1].name;
  data.nextTable = game.core.nextTable;
  for (std::size_t entry = 0; entry < data.ojamaBytes.size(); ++entry) {
    data.ojamaBytes[entry] = static_cast<int8_t>(game.core.ojamaTable[entry]);
  }
  data.history1 = game.core.histories[0];
  data.history2 = game.core.histories[1];
  return data;
}

std::optional<std::string> writeMatchReplay(const GameState& game,
                                            const std::optional<std::string>& outPath) {
  const Captured saved = capturingLog(
      [&] { return outPath ? writeReplayFile(*outPath, replayOf(game)) : saveReplay(game); });
  std::FILE* echo = saved.result == 0 ? logStream() : stderr;
  std::fwrite(saved.log.data(), 1, saved.log.size(), echo);
  if (saved.result != 0) return std::nullopt;
  // An empty string comes back when saving succeeded but no success line was captured.
  return outPath ? *outPath : savedPath(saved.log);
}
