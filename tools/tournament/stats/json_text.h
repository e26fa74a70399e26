#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The pieces of the JSON that the tournament writes.

// `bytes` as a quoted JSON string: quote, backslash, every C0 control byte,
// DEL and the C1 controls are escaped, and each byte that is not part of
// valid UTF-8 becomes U+FFFD, so the line stays valid JSON whatever the name.
void appendJsonString(std::string& json, std::string_view bytes);

// The shortest text that reads back as the same double; null when it is not
// finite, as JSON has no infinity or NaN.
void appendJsonNumber(std::string& json, double value);
void appendJsonNumber(std::string& json, std::int64_t value);
void appendJsonNumber(std::string& json, std::uint64_t value);
