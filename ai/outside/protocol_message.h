#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One line of the opponent protocol: a word, then tokens separated by
// spaces, each either `key=value` or a plain argument.
struct ProtocolMessage {
  std::string word;
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> arguments;

  // The value of the first token with this key; nothing when there is none.
  std::optional<std::string_view> value(std::string_view key) const;
};

// The longest line either side may send, without its line end.
constexpr std::size_t kMaxProtocolLineBytes = 4096;

// Splits a line (without its "\n"; a "\r" at its end is dropped) into its
// word and tokens. Runs of spaces count as one; an empty line gives an empty
// word.
ProtocolMessage parseProtocolMessage(std::string_view line);
