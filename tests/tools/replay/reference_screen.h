#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "replay/replay_codec.h"
#include "tests/support/golden_files.h"

inline const std::filesystem::path kSourceDir = TAMADROP_SOURCE_DIR;

using Screen = std::vector<uint32_t>;  // 0xRRGGBB, row by row

// The screen after the first `turns` turns, drawn by the game's renderer
// with the repository's artwork.
Screen referenceScreen(const ReplayData& replay, std::size_t turns);

int32_t differingPixels(const Screen& a, const Screen& b);
