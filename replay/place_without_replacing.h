#pragma once

#include <string>

// Moving a finished file to its name without ever replacing what is there,
// even a file or dangling link that appears at the last moment. Both return
// 0 once the file is at `to`, else the errno: EEXIST when the name is taken.

// One rename that refuses to replace; on a file system that cannot do that,
// linkWithoutReplacing instead.
int renameWithoutReplacing(const std::string& from, const std::string& to);
// A hard link at `to`, then `from` removed.
int linkWithoutReplacing(const std::string& from, const std::string& to);
