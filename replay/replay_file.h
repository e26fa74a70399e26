#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game_core.h"
#include "engine/game_state.h"
#include "replay/replay_codec.h"

// "./replay/NAME1_vs_NAME2_NNNN.rep". In the file name only, every '/' and
// every control byte of a name becomes '_': names come from outside and must
// neither place a file outside the folder nor create a folder.
std::string replayFileName(std::string_view name1, std::string_view name2, int32_t number);

// The largest file the reader takes. A replay grows by 6 bytes a turn after
// at most 523 bytes of names and tables, so this holds 11,184,723 turns. A
// match ends when a player loses, or at the tools' turn limit (by default
// 500 turns in tamadrop-match, 2000 in tamadrop-tournament). Some never end
// otherwise (TeikeiAI against itself from seed 1), but each turn takes time
// in proportion to the turns before it: a million turns, a 6 MB replay, take
// about three hours, and the turns that fill this limit over two weeks. In
// the game, at a turn a second, they would take 129 days. Anything larger is
// not a replay of a match anyone played, and reading it whole would only
// cost memory.
constexpr std::size_t kMaxReplayFileBytes = std::size_t{64} << 20;
// The turns that such a file holds at most: a tool that plays a longer match
// would save a replay that nothing reads back.
constexpr int32_t kMaxReplayTurns = static_cast<int32_t>((kMaxReplayFileBytes - 523) / 6);
static_assert(kMaxReplayTurns == 11'184'723);

// Writes a new temporary file beside `path` and renames it into place, so the
// file is either complete or absent; a regular file already at `path` is
// replaced, as the caller named it, anything else there is refused. On
// failure logs an "error:" line and returns -1.
int32_t writeReplayFile(const std::string& path, const ReplayData& data);
// Reads and checks the whole file, which must be a regular file of at most
// kMaxReplayFileBytes: anything else is refused before it is read. `out` is
// assigned only on success; on failure the reason is logged with the path
// and the result is -1.
int32_t readReplayFile(const std::string& path, ReplayData& out);

// The replay record of the match: names, both tables and both Histories.
ReplayData replayDataOf(const GameState& game);
// Saves the finished match under the smallest free number in "./replay/"
// (FreeReplayName), never replacing a file, not even one that appears while
// it saves; on success the path chosen goes to `savedPath` when one is given.
int32_t saveReplay(const GameState& game, std::string* savedPath = nullptr);
// Fills every output on success; on -1 leaves all of them unchanged.
int32_t loadReplay(const std::string& path, std::string& name1, std::string& name2,
                   NextTable& table, std::array<int8_t, kOjamaTableSize>& ojamaBytes,
                   History& history1, History& history2);
