// Reads any bytes as the first bytes of a metrics connection, as the server's
// metrics port does, and answers the head read. The port reads the head again
// after every receive and acts on the first verdict, so a verdict on fewer
// bytes must stand once more have come; a head still incomplete must leave
// room to receive more; what a complete head names must come from its
// request line; and every answer must be a whole HTTP response.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/client_limits.h"
#include "server/http_request.h"
#include "server/metrics_answer.h"

namespace {

// A limit that short inputs pass, beside the port's own.
constexpr std::size_t kShortLimit = 64;

void require(bool holds) {
  if (!holds) std::abort();
}

bool sameHead(const HttpRequestHead& first, const HttpRequestHead& second) {
  return first.status == second.status && first.method == second.method &&
         first.path == second.path;
}

void checkHead(const HttpRequestHead& head, std::string_view received, std::size_t limit) {
  using Status = HttpRequestHead::Status;
  require(head.status != Status::Incomplete || received.size() < limit);
  require(head.status != Status::TooLarge || received.size() >= limit);
  if (head.status != Status::Complete) {
    require(head.method.empty() && head.path.empty());
    return;
  }
  const std::string_view requestLine = received.substr(0, received.find('\n'));
  require(!head.method.empty() && head.method.find(' ') == std::string::npos);
  require(requestLine.starts_with(head.method + " " + head.path));
  require(head.path.starts_with('/') && head.path.find_first_of(" ?") == std::string::npos);
}

void checkAnswer(const HttpRequestHead& head) {
  const std::string answer = answerMetricsRequest(head, ServerMetrics{});
  require(answer.starts_with("HTTP/1.0 "));
  const std::size_t headEnd = answer.find("\r\n\r\n");
  require(headEnd != std::string::npos);
  const std::string length =
      "\r\nContent-Length: " + std::to_string(answer.size() - headEnd - 4) + "\r\n";
  require(answer.find(length) < headEnd);
}

void checkReceived(std::string_view received, std::size_t limit) {
  const HttpRequestHead whole = readRequestHead(received, limit);
  checkHead(whole, received, limit);
  checkAnswer(whole);
  const std::size_t firstLineEnd = received.find('\n');
  for (const std::size_t part : {received.size() / 2, received.size() - 1, firstLineEnd + 1}) {
    if (part >= received.size()) continue;
    const HttpRequestHead early = readRequestHead(received.substr(0, part), limit);
    require(early.status == HttpRequestHead::Status::Incomplete || sameHead(early, whole));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view received(reinterpret_cast<const char*>(data), size);
  checkReceived(received, kMaxMetricsRequestBytes);
  checkReceived(received, kShortLimit);
  return 0;
}
