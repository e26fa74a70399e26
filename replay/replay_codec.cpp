/*
 * Converts replay data to and from its byte format: two length-prefixed names, the NextTable
 * colour pairs, the ojama column bytes, a turn count, then each turn's two actions of three bytes
 * each. replayEncodingProblem checks the conditions encodeReplay relies on. decodeReplay reads
 * through take, which shortens the remaining span and reports truncation. Failures come back as a
 * message in problem, not as an exception.
 */
#include "replay/replay_codec.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kActionBytes = 3;
// One turn record holds both players' actions, so it is 6 bytes.
constexpr std::size_t kTurnBytes = 2 * kActionBytes;

constexpr std::string_view kTruncated = "ファイルが途中で終わっている";
constexpr std::string_view kBadNameLength = "名前の長さが不正";
constexpr std::string_view kBadTurnCount = "ターン数が不正";
constexpr std::string_view kBadColour = "NextTableの色が不正";
constexpr std::string_view kBadOjamaColumn = "OjamaTableの列が不正";

uint8_t lowByte(int32_t value) {
  return static_cast<uint8_t>(value);
}
int32_t signedByte(uint8_t byte) {
  return static_cast<int8_t>(byte);
}

void appendName(std::vector<uint8_t>& bytes, const std::string& name) {
  // The stored length counts the closing zero: "Bob" is written as 4, 'B', 'o', 'b', 0.
  bytes.push_back(lowByte(static_cast<int32_t>(name.size() + 1)));
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.push_back(0);
}

void appendAction(std::vector<uint8_t>& bytes, const Action& action) {
  bytes.push_back(lowByte(action.flag));
  bytes.push_back(lowByte(action.column));
  bytes.push_back(lowByte(action.rotation));
}

Action actionAt(std::span<const uint8_t> bytes) {
  return {signedByte(bytes[0]), signedByte(bytes[1]), signedByte(bytes[2])};
}

// Moves `count` bytes from the front of `rest` into `taken`.
bool take(std::span<const uint8_t>& rest, std::size_t count, std::span<const uint8_t>& taken,
          std::string_view& problem) {
  if (count > rest.size()) {
    problem = kTruncated;
    return false;
  }
  taken = rest.first(count);
  rest = rest.subspan(count);
  return true;
}

bool takeName(std::span<const uint8_t>& rest, std::string& name, std::string_view& problem) {
  std::span<const uint8_t> length;
  if (!take(rest, 1, length, problem)) return false;
  // The length is read signed, so a byte of 128 to 255 is negative and is rejected along with 0;
  // only 1 to 127 passes.
  const int32_t storedLength = signedByte(length[0]);
  if (storedLength < 1) {
    problem = kBadNameLength;
    return false;
  }
  std::span<const uint8_t> stored;
  if (!take(rest, static_cast<std::size_t>(storedLength), stored, problem)) return false;
  // The name ends at the first zero inside the stored bytes, and any bytes after it are skipped.
  // Stored bytes with no zero become the whole name.
  const auto end = std::find(stored.begin(), stored.end(), uint8_t{0});
  name.assign(stored.begin(), end);
  return true;
}

bool takeTurnCount(std::span<const uint8_t>& rest, std::size_t& turnCount,
                   std::string_view& problem) {
  std::span<const uint8_t> count;
  if (!take(rest, 1, count, problem)) return false;
  // A count of 0 to 127 fits in the single byte. A negative byte must be the extended marker,
  // followed by four little-endian bytes: 300 turns is the marker, then 0x2C, 0x01, 0, 0.
  if (signedByte(count[0]) >= 0) {
    turnCount = count[0];
    return true;
  }
  if (count[0] != kExtendedTurnCount) {
    problem = kBadTurnCount;
    return false;
  }
  if (!take(rest, 4, count, problem)) return false;
  turnCount = static_cast<uint32_t>(count[0]) | static_cast<uint32_t>(count[1]) << 8 |
              static_cast<uint32_t>(count[2]) << 16 | static_cast<uint32_t>(count[3]) << 24;
  return true;
}

// The format has no signature: tables out of range are what shows that a file
// is not a replay.
std::string_view tableProblem(const ReplayData& data) {
  if (!isValidNextTable(data.nextTable)) return kBadColour;
  if (!std::all_of(data.ojamaBytes.begin(), data.ojamaBytes.end(), isValidOjamaColumn)) {
    return kBadOjamaColumn;
  }
  return {};
}

}  // namespace

std::string_view replayEncodingProblem(const ReplayData& data) {
  for (const std::string* name : {&data.name1, &data.name2}) {
    // Names containing a zero byte are refused, because the decoder stops at the first zero and
    // would give back a shorter name.
    if (name->size() > kMaxReplayNameBytes) return "名前が長すぎる";
    if (name->find('\0') != std::string::npos) return "名前にゼロバイトがある";
  }
  if (data.history1.size() != data.history2.size()) return "historyのサイズが合わない";
  // The turn count must fit the four-byte extended field.
  if (data.history1.size() > std::numeric_limits<uint32_t>::max()) return "ターン数が多すぎる";
  return tableProblem(data);
}

std::vector<uint8_t> encodeReplay(const ReplayData& data) {
  const std::size_t turnCount = data.history1.size();
  std::vector<uint8_t> bytes;
  appendName(bytes, data.name1);
  appendName(bytes, data.name2);
  for (const Pair& pair : data.nextTable.pairs) {
    bytes.push_back(lowByte(pair.axisColour));
    bytes.push_back(lowByte(pair.childColour));
  }
  for (const int8_t column : data.ojamaBytes) bytes.push_back(static_cast<uint8_t>(column));
  // Counts up to kMaxShortTurnCount take one byte; larger ones take the marker and four bytes, low
  // byte first.
  if (turnCount <= kMaxShortTurnCount) {
    bytes.push_back(static_cast<uint8_t>(turnCount));
  } else {
    bytes.push_back(kExtendedTurnCount);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<uint8_t>(turnCount >> shift));
    }
  }
  for (std::size_t turn = 0; turn < turnCount; ++turn) {
    appendAction(bytes, data.history1[turn]);
    appendAction(bytes, data.history2[turn]);
  }
  return bytes;
}

std::optional<ReplayData> decodeReplay(std::span<const uint8_t> bytes, std::string_view& problem) {
  ReplayData data;
  std::span<const uint8_t> rest = bytes;
  if (!takeName(rest, data.name1, problem) || !takeName(rest, data.name2, problem)) {
    return std::nullopt;
  }
  std::span<const uint8_t> table;
  if (!take(rest, 2 * NextTable::kSize, table, problem)) return std::nullopt;
  for (int32_t entry = 0; entry < NextTable::kSize; ++entry) {
    // Colours are read back as signed bytes, the inverse of lowByte.
    data.nextTable[entry] = {signedByte(table[2 * entry]), signedByte(table[2 * entry + 1])};
  }
  std::span<const uint8_t> ojama;
  if (!take(rest, data.ojamaBytes.size(), ojama, problem)) return std::nullopt;
  std::copy(ojama.begin(), ojama.end(), data.ojamaBytes.begin());
  // The tables are checked before the turn count is read, so a file that is not a replay is
  // rejected on a colour or column value.
  problem = tableProblem(data);
  if (!problem.empty()) return std::nullopt;
  std::size_t turnCount = 0;
  if (!takeTurnCount(rest, turnCount, problem)) return std::nullopt;
  // Dividing instead of multiplying keeps a huge four-byte count from overflowing, and it runs
  // before reserve so a false count cannot reserve large memory. With 10 bytes left, at most 1
  // turn fits. Bytes after the last turn are not checked.
  if (turnCount > rest.size() / kTurnBytes) {
    problem = kTruncated;
    return std::nullopt;
  }
  data.history1.reserve(turnCount);
  data.history2.reserve(turnCount);
  for (std::size_t turn = 0; turn < turnCount; ++turn) {
    const std::span<const uint8_t> record = rest.subspan(turn * kTurnBytes, kTurnBytes);
    data.history1.push_back(actionAt(record.first(kActionBytes)));
    data.history2.push_back(actionAt(record.subspan(kActionBytes)));
  }
  return data;
}
