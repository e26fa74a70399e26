#pragma once

#include <string>
#include <string_view>

// Names and other text that come from outside (a peer, a settings file, a
// replay) are raw bytes: they may hold terminal control sequences or
// invalid UTF-8. These make them safe to print or draw; the raw bytes
// themselves are kept wherever they are stored or sent on.

// For a log line: every C0 control byte, DEL, C1 control character (U+0080
// to U+009F) and byte that is not part of valid UTF-8 becomes \xNN, and a
// backslash becomes \\, so nothing reaches a terminal that it would obey
// and the escapes cannot be faked.
std::string escapedForLog(std::string_view bytes);

// For the screen: the same text without its control characters, and with
// '?' for every byte that is not part of valid UTF-8.
std::string printableForScreen(std::string_view bytes);
