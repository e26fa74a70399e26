/*
 * Escapes a name for one log line: quote and backslash take a backslash, control bytes and DEL
 * become \xNN, e.g. 0x1B gives \x1b.
 */
#include "tools/server/log_text.h"

#include <cstdio>

std::string quotedName(std::string_view name) {
  std::string text = "\"";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  return text + "\"";
}
