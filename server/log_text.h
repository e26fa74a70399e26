#pragma once

#include <string>
#include <string_view>

// A name from a client as it appears in a log line: in double quotes, with
// the quote escaped and everything else as escapedForLog writes it, so that
// a name can neither break the line, pass for another field, nor reach the
// terminal as a control sequence. Valid UTF-8 text is kept readable.
std::string quotedName(std::string_view name);
