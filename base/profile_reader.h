#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Single values from an INI file, read the way the Windows profile functions
// read them, so a settings file written for the Windows build reads the same:
// - section and key names match without regard to case, and blanks around
//   names and values do not count;
// - only the first section of a name is searched, and the first line of a key
//   in it wins;
// - a value in matching single or double quotes is taken without them;
// - lines may be of any length, and nothing on a line is a comment: a line
//   beginning with ';' simply names no key that is asked for.
// Each call reads the file afresh.

// The value read as an integer: its leading sign and decimal digits, wrapping
// like a 32-bit unsigned number, 0 when it does not start with digits. The
// default when the file, the section or the key is missing or the value is
// empty.
int32_t readProfileInt(const std::string& path, std::string_view section, std::string_view key,
                       int32_t defaultValue);

// The value as text, cut to `maxBytes` and at its first zero byte; the
// default (cut the same way) when the file, the section or the key is missing.
std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t maxBytes);

// The names of the sections in file order, blanks around them left out. A
// section whose name matches an earlier one is left out too, since only the
// first section of a name is searched. At most `maxNames`; none when the file
// is missing.
std::vector<std::string> readProfileSectionNames(const std::string& path, std::size_t maxNames);
