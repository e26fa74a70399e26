#pragma once

#include <cstddef>
#include <string>

#include "replay/replay_codec.h"

enum class RenderResult { Written, MissingArtwork, NotWritten };

// Draws the match screen as the replay player shows it after the first
// `turns` turns of the replay (at most all of them), without the frame-rate
// text, and writes it to `pngPath` as a 640 x 480 PNG. The artwork is read
// from `dataFolder`; `error` says what went wrong.
RenderResult renderReplayPng(const ReplayData& replay, std::size_t turns,
                             const std::string& dataFolder, const std::string& pngPath,
                             std::string& error);
