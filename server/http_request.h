#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The head of one HTTP request (its request line and header fields, up to the
// empty line), as far as it has come in.
struct HttpRequestHead {
  enum class Status {
    Incomplete,  // the empty line has not come yet
    Complete,
    TooLarge,   // `limit` bytes came without the empty line
    Malformed,  // the request line is not METHOD TARGET HTTP/VERSION
  };
  Status status = Status::Incomplete;
  std::string method;  // once Complete
  std::string path;    // once Complete: the target without its query
};

// Reads the head from the first bytes of a connection, at most `limit` of
// them. Lines may end with CR LF or LF alone; the header fields are not
// looked at.
HttpRequestHead readRequestHead(std::string_view received, std::size_t limit);
