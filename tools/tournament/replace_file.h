#pragma once

#include <string>
#include <string_view>

// Puts `text` at `path` whole or not at all, as a StagedFile of mode 0644
// that replaces `path`. On failure what was at `path` stays as it was and the
// result says why; it is empty on success.
std::string replaceFile(const std::string& path, std::string_view text);
