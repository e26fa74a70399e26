/*
 * INI values are found by rescanning the file on every call through visitLines, which yields
 * trimmed non-blank lines until its visitor returns false. findValue tracks whether the current
 * section matches. It stops at the first matching key, or at the next section line after the
 * matching section. The public readers then turn the found text into an integer or a cut string.
 */
#include "base/profile_reader.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// All-blank text gives an empty view; otherwise the text runs from the first to the last
// non-blank, so "  a b \r" gives "a b".
std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Only ASCII letters are folded, so any other byte, UTF-8 included, must match exactly.
char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// The name between the brackets of a section line, or nothing when the line
// is not one.
std::optional<std::string_view> sectionName(std::string_view line) {
  // The line is never empty here, because visitLines skips blank lines.
  if (line.front() != '[') return std::nullopt;
  // The last ']' closes the name, and anything after it is ignored: "[a]b]" names "a]b", and "[x]
  // ;c" names "x".
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trimBlanks(line.substr(1, close - 1));
}

std::string_view withoutMatchingQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Hands each line of the file that is not blank to `visit`, without the
// blanks around it and the byte order mark before the first, until `visit`
// returns false. A file that cannot be opened has no lines.
template <typename Visit>
void visitLines(const std::string& path, Visit visit) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  bool firstLine = true;
  while (std::getline(file, line)) {
    std::string_view text = line;
    // The byte order mark is removed only before the first line; binary mode keeps "\r", which
    // trimBlanks then drops.
    if (firstLine && text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(3);
    firstLine = false;
    text = trimBlanks(text);
    if (text.empty()) continue;
    if (!visit(text)) return;
  }
}

// The value of the key, quotes removed; nothing when the file, the section or
// the key is missing. A key line without '=' has an empty value.
std::optional<std::string> findValue(const std::string& path, std::string_view section,
                                     std::string_view key) {
  std::optional<std::string> value;
  bool inSection = false;
  visitLines(path, [&](std::string_view text) {
    if (const std::optional<std::string_view> name = sectionName(text)) {
      // Returning false here stops the search, so a later section with the same name is never
      // searched.
      if (inSection) return false;
      inSection = equalsIgnoringCase(*name, section);
      return true;
    }
    if (!inSection) return true;
    const std::size_t equals = text.find('=');
    // Without '=', substr(0, npos) is the whole line, so the line "flag" matches the key "flag".
    if (!equalsIgnoringCase(trimBlanks(text.substr(0, equals)), key)) return true;
    value = equals == std::string_view::npos
                ? std::string()
                : std::string(withoutMatchingQuotes(trimBlanks(text.substr(equals + 1))));
    // Stopping at the first match is what makes the first line of a key win.
    return false;
  });
  return value;
}

int32_t leadingInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The magnitude is unsigned so that overflow wraps with a defined result: "4294967297" gives 1,
  // "abc" gives 0 and "+" gives 0.
  uint32_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    magnitude = magnitude * 10 + static_cast<uint32_t>(c - '0');
  }
  // For "-5x", 0u - 5 converts back to -5. For "3000000000", the conversion is modular and gives
  // -1294967296.
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

std::string cutValue(std::string_view value, std::size_t maxBytes) {
  // The value is cut to maxBytes before the zero byte is looked for; a maxBytes of 0 gives "".
  value = value.substr(0, maxBytes);
  return std::string(value.substr(0, value.find('\0')));
}

}  // namespace

int32_t readProfileInt(const std::string& path, std::string_view section, std::string_view key,
                       int32_t defaultValue) {
  const std::optional<std::string> value = findValue(path, section, key);
  // An empty value gives the default, but a non-empty value without leading digits gives 0.
  if (!value || value->empty()) return defaultValue;
  return leadingInteger(*value);
}

std::string readProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t maxBytes) {
  const std::optional<std::string> value = findValue(path, section, key);
  return cutValue(value ? std::string_view(*value) : defaultValue, maxBytes);
}

std::vector<std::string> readProfileSectionNames(const std::string& path, std::size_t maxNames) {
  std::vector<std::string> names;
  // With maxNames 0 the file is not opened at all.
  if (maxNames == 0) return names;
  visitLines(path, [&](std::string_view text) {
    const std::optional<std::string_view> name = sectionName(text);
    if (!name) return true;
    const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& earlier) {
      return equalsIgnoringCase(earlier, *name);
    });
    if (!seen) names.emplace_back(*name);
    // Returning false stops reading as soon as maxNames distinct names are held.
    return names.size() < maxNames;
  });
  return names;
}
