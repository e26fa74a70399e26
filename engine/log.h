#pragma once

#include <cstdio>
#include <string_view>

// Log lines go to standard output unless a tool redirects them.
void setLogStream(std::FILE* stream);
std::FILE* logStream();

// printf-style line; the format carries its own "\n".
[[gnu::format(printf, 1, 2)]] void logPrintf(const char* format, ...);
// One line; the line break is added.
void logLine(std::string_view text);
