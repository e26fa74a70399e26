#pragma once

#include <string>
#include <string_view>

// Puts `text` at `path` whole or not at all: it is written to a temporary
// file in the same folder, flushed to disk, and renamed over `path`. On
// failure the temporary file is removed, what was at `path` stays as it was,
// and the result says why; it is empty on success.
std::string replaceFile(const std::string& path, std::string_view text);
