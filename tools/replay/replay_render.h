#pragma once

#include <cstddef>
#include <string>

#include "base/staged_file.h"
#include "replay/replay_codec.h"

enum class RenderResult { Written, MissingArtwork, NotWritten };

// Draws the match screen as the replay player shows it after the first
// `turns` turns of the replay (at most all of them), without the frame-rate
// text, and puts it at `pngPath` as a 640 x 480 PNG, whole or not at all (see
// StagedFile). The artwork is read from `dataFolder`; `error` says what went
// wrong.
RenderResult renderReplayPng(const ReplayData& replay, std::size_t turns,
                             const std::string& dataFolder, const std::string& pngPath,
                             std::string& error);

// "cannot write PATH: REASON" for a staged file that failed.
std::string cannotWrite(const std::string& path, const StagedFile& file);
