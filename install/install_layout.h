#pragma once

#include <filesystem>
#include <optional>

// An installed game keeps its programs in PREFIX/bin and its artwork and
// sounds in PREFIX/share/tamadrop/data, under whatever PREFIX it was unpacked
// to; a build in the source tree has no such folder next to it.

// This process's executable with every symbolic link resolved; empty when the
// system does not say.
std::filesystem::path ownExecutable();

// `<folder of executable>/../share/tamadrop/data` when that folder exists.
std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& executable);
