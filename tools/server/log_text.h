#pragma once

#include <string>
#include <string_view>

// A name from a client as it appears in a log line: in double quotes, with
// control bytes, the quote and the backslash written as escapes, so that a
// name can neither break the line nor pass for another field. Other bytes,
// UTF-8 included, are kept.
std::string quotedName(std::string_view name);
