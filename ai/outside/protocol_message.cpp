/*
 * Splits a protocol line into its word, its key=value pairs and its plain arguments, keeping their
 * order, and finds a pair's value by key.
 */
#include "ai/outside/protocol_message.h"

#include <algorithm>

std::optional<std::string_view> ProtocolMessage::value(std::string_view key) const {
  for (const auto& [name, text] : values) {
    if (name == key) return text;
  }
  return std::nullopt;
}

ProtocolMessage parseProtocolMessage(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  ProtocolMessage message;
  bool first = true;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    // For the last token find gives npos, and min turns that into the line's length, so the token
    // runs to the end of the line.
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view token = line.substr(0, end);
    line.remove_prefix(end);
    if (first) {
      message.word = token;
      first = false;
      continue;
    }
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
    const std::size_t equals = token.find('=');
    if (equals == std::string_view::npos) {
      message.arguments.emplace_back(token);
    } else {
      message.values.emplace_back(token.substr(0, equals), token.substr(equals + 1));
    }
  }
  return message;
}
