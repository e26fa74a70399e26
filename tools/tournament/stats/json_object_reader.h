#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads one JSON object from outside, such as a line of a results file that
// another tool wrote. Only its own members are kept; nested arrays and
// objects are checked and skipped.

enum class JsonKind { string, number, boolean, null, array, object };

struct JsonMember {
  std::string key;
  JsonKind kind = JsonKind::null;
  std::string text;  // a string decoded to UTF-8, a number as written, "true" or "false"
};

struct JsonLimits {
  std::size_t textBytes = 65536;
  std::size_t stringBytes = 4096;  // each string once decoded
  std::size_t members = 256;
  int depth = 32;  // the object itself is 1
};

struct JsonObjectReading {
  std::vector<JsonMember> members;  // in the order written
  std::string error;                // why the text is refused; empty when it was read
};

// The whole of `text` must be one object, with only white space around it;
// a key given twice and a string that is not valid UTF-8 are refused.
JsonObjectReading readJsonObject(std::string_view text, const JsonLimits& limits = {});
