/*
 * Writes the JSON pieces the tournament emits. Strings are copied one UTF-8 sequence at a time,
 * with quote, backslash and control characters escaped and malformed bytes replaced, and numbers
 * are printed by std::to_chars.
 */
#include "tools/tournament/stats/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/utf8_sequence.h"

namespace {

void appendUnicodeEscape(std::string& json, unsigned codePoint) {
  // Seven bytes hold the backslash, the u, four hex digits and the NUL; callers pass only values
  // below 0x100.
  char escape[7];
  std::snprintf(escape, sizeof escape, "\\u%04x", codePoint);
  json += escape;
}

template <typename Number>
void appendChars(std::string& json, Number value) {
  char digits[32];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  json.append(digits, end);
}

}  // namespace

void appendJsonString(std::string& json, std::string_view bytes) {
  json += '"';
  while (!bytes.empty()) {
    const std::size_t length = utf8SequenceLength(bytes);
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    // A length of 0 marks a byte that starts no valid sequence; only that one byte is replaced,
    // and the next byte is tried afresh.
    if (length == 0) {
      json += "\uFFFD";
      bytes.remove_prefix(1);
      continue;
    }
    if (lead == '"' || lead == '\\') {
      json += '\\';
      json += static_cast<char>(lead);
    } else if (lead == '\n') {
      json += "\\n";
    } else if (lead == '\t') {
      json += "\\t";
    } else if (lead < 0x20 || lead == 0x7F) {
      appendUnicodeEscape(json, lead);
    } else if (length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(bytes[1]) <= 0x9F) {
      appendUnicodeEscape(json, static_cast<std::uint8_t>(bytes[1]));
    } else {
      json.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  json += '"';
}

void appendJsonNumber(std::string& json, double value) {
  if (!std::isfinite(value)) {
    json += "null";
    return;
  }
  appendChars(json, value);
}

void appendJsonNumber(std::string& json, std::int64_t value) {
  appendChars(json, value);
}

void appendJsonNumber(std::string& json, std::uint64_t value) {
  appendChars(json, value);
}
