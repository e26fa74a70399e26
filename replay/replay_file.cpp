/*
 * Saves and loads replay files. Saving turns the game state into a ReplayData, checks that it can
 * be encoded, and writes it to a StagedFile. writeReplayFile then renames it over the path given,
 * while saveReplay moves it to the first free numbered name without replacing anything. Loading
 * opens the file without blocking, reads it whole under a size cap, decodes it, and only then
 * assigns the outputs. Every failure is logged with the escaped path and returned as -1.
 */
#include "replay/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/log.h"
#include "base/outside_text.h"
#include "base/staged_file.h"
#include "replay/free_replay_name.h"
#include "replay/place_without_replacing.h"

namespace {

constexpr const char* kReplayFolder = "replay";

std::string fileNamePart(std::string_view name) {
  std::string part(name);
  for (char& byte : part) {
    const auto code = static_cast<unsigned char>(byte);
    // Bytes from 0x80 up are left as they are, so a UTF-8 name keeps its characters; only '/',
    // bytes below 0x20 and DEL change, e.g. "a/b" becomes "a_b".
    if (code == '/' || code < 0x20 || code == 0x7F) byte = '_';
  }
  return part;
}

void logWriteError(const std::string& path, std::string_view reason) {
  // The reason is a string_view that need not end in NUL, so it is printed with an explicit
  // length.
  logPrintf("error:リプレイを書き込めません(%.*s):%s\n", static_cast<int>(reason.size()),
            reason.data(), escapedForLog(path).c_str());
}

// Writes the record and finishes the file; false with `failure` set when
// either cannot be done.
bool writeStaged(StagedFile& file, const ReplayData& data, std::string& failure) {
  // The check comes before a byte is written, so a record that would not read back the same is
  // never stored.
  if (const std::string_view problem = replayEncodingProblem(data); !problem.empty()) {
    failure = problem;
    return false;
  }
  // finish runs only after a complete write; when either step fails, failure() holds the reason
  // copied below.
  if (file.write(encodeReplay(data)) && file.finish()) return true;
  failure = file.failure()->reason;
  return false;
}

// Reads the whole regular file, of at most kMaxReplayFileBytes, into
// `bytes`; why it cannot, or an empty text. Its size is checked before a byte
// is read, and a file that grows meanwhile is still read no further than one
// byte past the limit.
std::string readWhole(int descriptor, std::vector<uint8_t>& bytes) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return "通常のファイルではない";
  const std::string tooLarge = std::to_string(kMaxReplayFileBytes) + "バイトを超えている";
  // The size is checked from fstat before reading, so a huge file costs no memory.
  if (static_cast<uintmax_t>(status.st_size) > kMaxReplayFileBytes) return tooLarge;
  // One byte beyond the stated size lets the loop see growth: a file of exactly 100 bytes fills
  // 100 of 101 bytes, then read returns 0; a file that grew fills the spare byte.
  bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t filled = 0;
  while (filled <= kMaxReplayFileBytes) {
    // A full buffer doubles but never past kMaxReplayFileBytes + 1, e.g. a file stated as empty
    // gets 1 byte, then 2, 4, and so on.
    if (filled == bytes.size()) bytes.resize(std::min(2 * filled, kMaxReplayFileBytes + 1));
    const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
    // A read cut short by a signal is simply retried.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::strerror(errno);
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  // More than the limit can only come from a file that grew after fstat.
  if (filled > kMaxReplayFileBytes) return tooLarge;
  return {};
}

std::string controlName(const PlayerControl& control) {
  // strnlen stops at the array's end, so a name that fills the array with no NUL is still taken
  // whole.
  return std::string(control.name, ::strnlen(control.name, sizeof control.name));
}

// 0 when the folder exists afterwards.
int32_t makeReplayFolder() {
  std::error_code error;
  if (std::filesystem::create_directory(kReplayFolder, error)) {
    logLine("replayフォルダを作成しました");
    return 0;
  }
  // create_directory returning false without an error means the folder was already there, which
  // counts as success.
  if (error) {
    logPrintf("error:replayフォルダを作成できません(%s)\n", error.message().c_str());
    return -1;
  }
  return 0;
}

// Moves the finished file to the first free name, going on to the next one
// whenever a name is taken meanwhile; the reason it failed, or an empty text.
std::string placeUnderFreeName(const std::string& temporary, FreeReplayName& name) {
  // Each pass tries the current free name; skip moves to the next number until FreeReplayName has
  // none left.
  for (; name.found(); name.skip()) {
    const int error = renameWithoutReplacing(temporary, name.path());
    if (error == 0) return {};
    // EEXIST means another file took the name after it was chosen, so the next number is tried;
    // any other error ends the search.
    if (error != EEXIST) return std::strerror(error);
  }
  return "空き番号がない(" + std::to_string(kReplayNumbersTried) + "個を試した)";
}

}  // namespace

std::string replayFileName(std::string_view name1, std::string_view name2, int32_t number) {
  char suffix[16];
  // "%04d" pads to at least four digits: 7 gives "_0007.rep", 12345 gives "_12345.rep".
  std::snprintf(suffix, sizeof suffix, "_%04d.rep", number);
  return "./replay/" + fileNamePart(name1) + "_vs_" + fileNamePart(name2) + suffix;
}

int32_t writeReplayFile(const std::string& path, const ReplayData& data) {
  StagedFile file(path);
  std::string failure;
  // replaceDestination runs only after a successful write, and its reason then fills the
  // still-empty failure.
  if (writeStaged(file, data, failure) && !file.replaceDestination()) {
    failure = file.failure()->reason;
  }
  if (!failure.empty()) {
    logWriteError(path, failure);
    return -1;
  }
  return 0;
}

int32_t readReplayFile(const std::string& path, ReplayData& out) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    logPrintf("オープンに失敗:%s\n", escapedForLog(path).c_str());
    return -1;
  }
  std::vector<uint8_t> bytes;
  // The descriptor is closed right after reading, whether or not the read succeeded.
  const std::string refused = readWhole(descriptor, bytes);
  ::close(descriptor);
  if (!refused.empty()) {
    logPrintf("error:リプレイを読み込めません(%s):%s\n", refused.c_str(),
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
  // `out` is assigned only here, so on every failure path it keeps its old value.
  out = std::move(*data);
  return 0;
}

ReplayData replayDataOf(const GameState& game) {
  ReplayData data;
  data.name1 = controlName(game.controls[0]);
  data.name2 = controlName(game.controls[1]);
  data.nextTable = game.core.nextTable;
  for (std::size_t entry = 0; entry < data.ojamaBytes.size(); ++entry) {
    // Each table entry keeps only its low 8 bits, matching how the codec stores numbers.
    data.ojamaBytes[entry] = static_cast<int8_t>(game.core.ojamaTable[entry]);
  }
  data.history1 = copyHistory(game.core, 1);
  data.history2 = copyHistory(game.core, 2);
  return data;
}

int32_t saveReplay(const GameState& game, std::string* savedPath) {
  const ReplayData data = replayDataOf(game);
  // playReplayTurn indexes both Histories with one turn number, so a record whose Histories differ
  // in length is not saved.
  if (data.history1.size() != data.history2.size()) {
    logLine("historyのサイズが合わない");
    return -1;
  }
  if (makeReplayFolder() != 0) return -1;
  FreeReplayName name(data.name1, data.name2);
  // The staged file starts from the first free name, so its temporary lies in the replay folder
  // next to where it will be placed.
  StagedFile file(name.path());
  std::string failure;
  if (writeStaged(file, data, failure)) {
    // The rename is done here instead of by the StagedFile, so an existing file is never replaced;
    // placed() is called only once it has succeeded.
    failure = placeUnderFreeName(file.temporaryPath(), name);
    if (failure.empty()) file.placed();
  }
  if (!failure.empty()) {
    logWriteError(name.path(), failure);
    return -1;
  }
  logLine("リプレイを保存しました:" + escapedForLog(name.path()));
  // name.path() now holds the name actually used, which may come after the one the StagedFile
  // started with.
  if (savedPath != nullptr) *savedPath = name.path();
  return 0;
}

int32_t loadReplay(const std::string& path, std::string& name1, std::string& name2,
                   NextTable& table, std::array<int8_t, kOjamaTableSize>& ojamaBytes,
                   History& history1, History& history2) {
  ReplayData data;
  // It returns before any output is touched, which keeps them all unchanged on failure.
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
