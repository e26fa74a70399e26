#include "replay/replay_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "base/log.h"
#include "base/outside_text.h"
#include "replay/free_replay_name.h"
#include "replay/place_without_replacing.h"

namespace {

constexpr const char* kReplayFolder = "replay";

std::string fileNamePart(std::string_view name) {
  std::string part(name);
  for (char& byte : part) {
    const auto code = static_cast<unsigned char>(byte);
    if (code == '/' || code < 0x20 || code == 0x7F) byte = '_';
  }
  return part;
}

void logWriteError(const std::string& path, std::string_view reason) {
  logPrintf("error:リプレイを書き込めません(%.*s):%s\n", static_cast<int>(reason.size()),
            reason.data(), escapedForLog(path).c_str());
}

// Writes the bytes and makes sure they reached the disk; the system's reason
// for the first failure, or an empty text.
std::string writeAll(int descriptor, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return std::strerror(errno);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  if (::fsync(descriptor) != 0) return std::strerror(errno);
  return {};
}

void removeQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// The record written to a new file beside `path`, or nothing with `failure`
// set and no file left. The file is always a new one: whatever is already at
// its name, a link included, is neither followed nor replaced.
std::optional<std::string> writeTemporary(const std::string& path, const ReplayData& data,
                                          std::string& failure) {
  if (const std::string_view problem = replayEncodingProblem(data); !problem.empty()) {
    failure = problem;
    return std::nullopt;
  }
  std::string temporary = path + ".tmp" + std::to_string(::getpid());
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    failure = std::strerror(errno);
    return std::nullopt;
  }
  failure = writeAll(descriptor, encodeReplay(data));
  if (::close(descriptor) != 0 && failure.empty()) failure = std::strerror(errno);
  if (!failure.empty()) {
    removeQuietly(temporary);
    return std::nullopt;
  }
  return temporary;
}

std::string controlName(const PlayerControl& control) {
  return std::string(control.name, ::strnlen(control.name, sizeof control.name));
}

// 0 when the folder exists afterwards.
int32_t makeReplayFolder() {
  std::error_code error;
  if (std::filesystem::create_directory(kReplayFolder, error)) {
    logLine("replayフォルダを作成しました");
    return 0;
  }
  if (error) {
    logPrintf("error:replayフォルダを作成できません(%s)\n", error.message().c_str());
    return -1;
  }
  return 0;
}

// Moves the finished file to the first free name, going on to the next one
// whenever a name is taken meanwhile; the reason it failed, or an empty text.
std::string placeUnderFreeName(const std::string& temporary, FreeReplayName& name) {
  for (; name.found(); name.skip()) {
    const int error = renameWithoutReplacing(temporary, name.path());
    if (error == 0) return {};
    if (error != EEXIST) return std::strerror(error);
  }
  return "空き番号がない(" + std::to_string(kReplayNumbersTried) + "個を試した)";
}

}  // namespace

std::string replayFileName(std::string_view name1, std::string_view name2, int32_t number) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_%04d.rep", number);
  return "./replay/" + fileNamePart(name1) + "_vs_" + fileNamePart(name2) + suffix;
}

int32_t writeReplayFile(const std::string& path, const ReplayData& data) {
  std::string failure;
  const std::optional<std::string> temporary = writeTemporary(path, data, failure);
  if (temporary) {
    std::error_code error;
    std::filesystem::rename(*temporary, path, error);
    if (error) failure = error.message();
  }
  if (!failure.empty()) {
    if (temporary) removeQuietly(*temporary);
    logWriteError(path, failure);
    return -1;
  }
  return 0;
}

int32_t readReplayFile(const std::string& path, ReplayData& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    logPrintf("オープンに失敗:%s\n", escapedForLog(path).c_str());
    return -1;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  const bool readFailed = std::ferror(file) != 0;
  const int readError = errno;
  std::fclose(file);
  if (readFailed) {
    logPrintf("error:リプレイを読み込めません(%s):%s\n", std::strerror(readError),
              escapedForLog(path).c_str());
    return -1;
  }
  std::string_view problem;
  std::optional<ReplayData> data = decodeReplay(bytes, problem);
  if (!data) {
    logPrintf("error:リプレイファイルが壊れています(%.*s):%s\n", static_cast<int>(problem.size()),
              problem.data(), escapedForLog(path).c_str());
    return -1;
  }
  out = std::move(*data);
  return 0;
}

ReplayData replayDataOf(const GameState& game) {
  ReplayData data;
  data.name1 = controlName(game.controls[0]);
  data.name2 = controlName(game.controls[1]);
  data.nextTable = game.core.nextTable;
  for (std::size_t entry = 0; entry < data.ojamaBytes.size(); ++entry) {
    data.ojamaBytes[entry] = static_cast<int8_t>(game.core.ojamaTable[entry]);
  }
  data.history1 = copyHistory(game.core, 1);
  data.history2 = copyHistory(game.core, 2);
  return data;
}

int32_t saveReplay(const GameState& game, std::string* savedPath) {
  const ReplayData data = replayDataOf(game);
  if (data.history1.size() != data.history2.size()) {
    logLine("historyのサイズが合わない");
    return -1;
  }
  if (makeReplayFolder() != 0) return -1;
  FreeReplayName name(data.name1, data.name2);
  std::string failure;
  if (const std::optional<std::string> temporary = writeTemporary(name.path(), data, failure)) {
    failure = placeUnderFreeName(*temporary, name);
    if (!failure.empty()) removeQuietly(*temporary);
  }
  if (!failure.empty()) {
    logWriteError(name.path(), failure);
    return -1;
  }
  logLine("リプレイを保存しました:" + escapedForLog(name.path()));
  if (savedPath != nullptr) *savedPath = name.path();
  return 0;
}

int32_t loadReplay(const std::string& path, std::string& name1, std::string& name2,
                   NextTable& table, std::array<int8_t, kOjamaTableSize>& ojamaBytes,
                   History& history1, History& history2) {
  ReplayData data;
  if (readReplayFile(path, data) != 0) return -1;
  name1 = std::move(data.name1);
  name2 = std::move(data.name2);
  table = data.nextTable;
  ojamaBytes = data.ojamaBytes;
  history1 = std::move(data.history1);
  history2 = std::move(data.history2);
  logLine("リプレイをロードしました:" + escapedForLog(path));
  return 0;
}
