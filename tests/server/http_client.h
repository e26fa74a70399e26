#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An HTTP client of the metrics port for the tests, on a blocking loopback
// socket that gives up after a few seconds.

struct HttpReply {
  std::string statusLine;  // empty when the connection closed without an answer
  std::string head;        // the header fields, each line ending in CR LF
  std::string body;
};

// Sends the request as it is, from the loopback address `from`, and reads
// the answer up to the end of the connection.
HttpReply exchangeHttp(uint16_t port, std::string_view request,
                       const std::string& from = "127.0.0.1");

// The value of the sample `name{labels}` (or `name` alone) in a Prometheus
// text; empty when it is not there.
std::string sampleValue(const std::string& exposition, std::string_view sample);
