#pragma once

#include <charconv>
#include <optional>
#include <string_view>

// The decimal number that is the whole of `text`; nothing for an empty text,
// any other character, or a value the type cannot hold.
template <typename Number>
std::optional<Number> parseWhole(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}
