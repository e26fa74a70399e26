#include "server/log_text.h"

#include "base/outside_text.h"

std::string quotedName(std::string_view name) {
  std::string text = "\"";
  // The log escapes never hold a quote, so every quote here is the name's own.
  for (const char c : escapedForLog(name)) {
    if (c == '"') text += '\\';
    text += c;
  }
  return text + "\"";
}
