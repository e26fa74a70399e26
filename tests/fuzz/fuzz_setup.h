#pragma once

#include <filesystem>

// Start-up steps the fuzz targets share, called from LLVMFuzzerInitialize.

// Sends the engine's log lines to /dev/null, so that libFuzzer's own output
// stays readable.
void silenceLog();
// A new empty folder in /dev/shm, or else in the temporary folder, removed
// with all it holds when the process exits normally. Exits with a message
// when none can be made. Later calls return the same folder.
std::filesystem::path makeScratchFolder();
