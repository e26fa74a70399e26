#pragma once

#include <array>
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

// Writes a new temporary file beside `path` and renames it into place, so the
// file is either complete or absent; a file already at `path` is replaced, as
// the caller named it. On failure logs an "error:" line and returns -1.
int32_t writeReplayFile(const std::string& path, const ReplayData& data);
// Reads and checks the whole file. `out` is assigned only on success; on
// failure the reason is logged with the path and the result is -1.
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
