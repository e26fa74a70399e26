/*
 * Turns one parsed request head into the whole HTTP/1.0 response text. The checks run in order, so
 * a malformed head gets 400 before its method is looked at, and any method but GET gets 405
 * whatever its path. Every response states its body's length and Connection: close, since the port
 * sends one answer and then closes.
 */
#include "server/metrics_answer.h"

#include "server/prometheus_text.h"

namespace {

constexpr const char* kPlainText = "text/plain; charset=utf-8";

std::string response(const char* status, const char* contentType, const std::string& body,
                     const char* extraField = "") {
  // A given extraField must end in \r\n itself; the \r\n after it is the blank line that ends the
  // head. For "ok\n" the Content-Length is 3.
  return std::string("HTTP/1.0 ") + status + "\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
         extraField + "\r\n" + body;
}

}  // namespace

std::string answerMetricsRequest(const HttpRequestHead& request, const ServerMetrics& metrics) {
  if (request.status != HttpRequestHead::Status::Complete) {
    return response("400 Bad Request", kPlainText, "bad request\n");
  }
  if (request.method != "GET") {
    return response("405 Method Not Allowed", kPlainText, "only GET\n", "Allow: GET\r\n");
  }
  if (request.path == "/healthz") {
    return metrics.draining ? response("503 Service Unavailable", kPlainText, "draining\n")
                            : response("200 OK", kPlainText, "ok\n");
  }
  if (request.path == "/metrics") {
    return response("200 OK", kPrometheusContentType, prometheusText(metrics));
  }
  return response("404 Not Found", kPlainText, "not found\n");
}
