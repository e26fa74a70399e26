#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of a command line split as a POSIX shell splits them, without
// running a shell: blanks separate words; single quotes keep everything up to
// the next single quote; double quotes keep everything but a backslash before
// one of $ ` " \ or a newline; a backslash outside quotes keeps the next
// character. Nothing is expanded. Nothing for an unclosed quote, a backslash
// at the end, or a line without words.
std::optional<std::vector<std::string>> splitCommandWords(std::string_view line);

// An opponent name "cmd:PROGRAM ARGS…" names a program to run.
constexpr std::string_view kProgramPrefix = "cmd:";
// The words of the program an opponent name names; nothing for a name
// without the prefix or without a program.
std::optional<std::vector<std::string>> programWords(std::string_view opponentName);
