/*
 * Finds the empty line that ends an HTTP request head within the byte limit, then checks the
 * request line's three parts and extracts the method and the path without its query.
 */
#include "server/http_request.h"

namespace {

// Where the head ends, past its empty line; npos while it has not.
std::size_t headEnd(std::string_view received) {
  for (std::size_t at = received.find('\n'); at != std::string_view::npos;
       at = received.find('\n', at + 1)) {
    const std::size_t next = at + 1;
    // After each LF the next bytes are checked for a bare LF or CR LF, e.g. "GET /
    // HTTP/1.1\r\n\r\n" has its first LF at 15 and returns 18.
    if (received.substr(next, 1) == "\n") return next + 1;
    if (received.substr(next, 2) == "\r\n") return next + 2;
  }
  return std::string_view::npos;
}

}  // namespace

HttpRequestHead readRequestHead(std::string_view received, std::size_t limit) {
  HttpRequestHead head;
  // Only the first `limit` bytes are searched, so a head ending beyond them is never found.
  const std::size_t end = headEnd(received.substr(0, limit));
  if (end == std::string_view::npos) {
    // Fewer than `limit` bytes without an end leaves the status Incomplete, meaning more may still
    // come.
    if (received.size() >= limit) head.status = HttpRequestHead::Status::TooLarge;
    return head;
  }
  std::string_view line = received.substr(0, received.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  const std::size_t firstSpace = line.find(' ');
  const std::size_t secondSpace = line.find(' ', firstSpace + 1);
  // Malformed is set first so that each early return below reports it.
  head.status = HttpRequestHead::Status::Malformed;
  // A first space at 0 means the method is empty.
  if (firstSpace == 0 || firstSpace == std::string_view::npos ||
      secondSpace == std::string_view::npos) {
    return head;
  }
  const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  const std::string_view version = line.substr(secondSpace + 1);
  // A space inside the version would mean the line has more than three parts.
  if (!target.starts_with('/') || !version.starts_with("HTTP/") ||
      version.find(' ') != std::string_view::npos) {
    return head;
  }
  head.status = HttpRequestHead::Status::Complete;
  head.method = line.substr(0, firstSpace);
  // The query is cut off, so "/metrics?x=1" gives "/metrics".
  head.path = target.substr(0, target.find('?'));
  return head;
}
