#include "replay/replay_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/log.h"

namespace {

constexpr const char* kReplayFolder = "replay";
constexpr int32_t kLastNumber = 9999;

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
            reason.data(), path.c_str());
}

// Writes the bytes and makes sure they reached the disk; the system's reason
// for the first failure, or an empty text.
std::string writeAll(std::FILE* file, const std::vector<uint8_t>& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0 ||
      ::fsync(::fileno(file)) != 0) {
    return std::strerror(errno);
  }
  return {};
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

// The smallest number with no file or folder of that name; 9999 when all are taken.
std::string freeReplayPath(std::string_view name1, std::string_view name2) {
  for (int32_t number = 0; number < kLastNumber; ++number) {
    std::string path = replayFileName(name1, name2, number);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return path;
  }
  return replayFileName(name1, name2, kLastNumber);
}

}  // namespace

std::string replayFileName(std::string_view name1, std::string_view name2, int32_t number) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_%04d.rep", number);
  return "./replay/" + fileNamePart(name1) + "_vs_" + fileNamePart(name2) + suffix;
}

int32_t writeReplayFile(const std::string& path, const ReplayData& data) {
  if (const std::string_view problem = replayEncodingProblem(data); !problem.empty()) {
    logWriteError(path, problem);
    return -1;
  }
  const std::vector<uint8_t> bytes = encodeReplay(data);
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    logWriteError(path, std::strerror(errno));
    return -1;
  }
  std::string failure = writeAll(file, bytes);
  if (std::fclose(file) != 0 && failure.empty()) failure = std::strerror(errno);
  if (failure.empty()) {
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) failure = error.message();
  }
  if (!failure.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    logWriteError(path, failure);
    return -1;
  }
  return 0;
}

int32_t readReplayFile(const std::string& path, ReplayData& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    logPrintf("オープンに失敗:%s\n", path.c_str());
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
    logPrintf("error:リプレイを読み込めません(%s):%s\n", std::strerror(readError), path.c_str());
    return -1;
  }
  std::string_view problem;
  std::optional<ReplayData> data = decodeReplay(bytes, problem);
  if (!data) {
    logPrintf("error:リプレイファイルが壊れています(%.*s):%s\n", static_cast<int>(problem.size()),
              problem.data(), path.c_str());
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
  const std::string path = freeReplayPath(data.name1, data.name2);
  if (writeReplayFile(path, data) != 0) return -1;
  logLine("リプレイを保存しました:" + path);
  if (savedPath != nullptr) *savedPath = path;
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
  logLine("リプレイをロードしました:" + path);
  return 0;
}
