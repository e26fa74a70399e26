/*
 * Sends a raw HTTP request over a loopback connection and splits whatever comes back into a status
 * line, a header block and a body. It also pulls the value of one sample out of Prometheus
 * exposition text.
 */
#include "tests/server/http_client.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/server/loopback_from.h"

HttpReply exchangeHttp(uint16_t port, std::string_view request, const std::string& from) {
  const int socket = connectToLoopbackFrom(from, port);
  ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
  std::string received;
  char buffer[4096];
  ssize_t count = 0;
  // The loop reads until recv returns 0, when the peer has closed, or a negative value, on an
  // error or the receive timeout. The reply therefore ends only when the server closes the
  // connection, as with HTTP/1.0.
  while ((count = ::recv(socket, buffer, sizeof buffer, 0)) > 0) {
    received.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(socket);
  HttpReply reply;
  const std::size_t lineEnd = received.find("\r\n");
  const std::size_t headEnd = received.find("\r\n\r\n");
  // The reply stays all empty unless both the end of the status line and the end of the head are
  // found.
  if (lineEnd == std::string::npos || headEnd == std::string::npos) return reply;
  reply.statusLine = received.substr(0, lineEnd);
  // The head keeps the CR LF of its last field. For example, with "HTTP/1.0 200 OK\r\nA:
  // b\r\n\r\nx", lineEnd is 15 and headEnd is 21. That gives head = substr(17, 6) = "A: b\r\n" and
  // body "x".
  reply.head = received.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
  reply.body = received.substr(headEnd + 4);
  return reply;
}

std::string sampleValue(const std::string& exposition, std::string_view sample) {
  // The leading newline anchors the sample at a line start. The trailing space stops "name" from
  // matching "name_total" or "name{...}".
  const std::string prefix = "\n" + std::string(sample) + " ";
  // Searching "\n" + exposition lets a sample on the first line match too. Because of that
  // one-character shift, `at` is also where the sample name starts in `exposition` itself.
  const std::size_t at = ("\n" + exposition).find(prefix);
  if (at == std::string::npos) return "";
  // Example: with exposition "a 1\nb 2" and sample "b", the prefix is "\nb ". The search finds 4,
  // and start = 4 + 3 - 1 = 6, which is the '2'.
  const std::size_t start = at + prefix.size() - 1;
  // On a last line with no newline, npos minus start is huge, so substr takes the rest of the
  // text.
  return exposition.substr(start, exposition.find('\n', start) - start);
}
