#pragma once

#include <string>

#include "server/http_request.h"
#include "server/server_metrics.h"

// The metrics port's whole HTTP response to one request head, to be sent
// before the connection is closed:
//   GET /healthz  200 "ok" while the server serves, 503 "draining" while it
//                 drains, so that a load balancer sends no new players
//   GET /metrics  200 and the metrics in the Prometheus text format
//   GET other     404
//   other method  405
//   malformed     400
std::string answerMetricsRequest(const HttpRequestHead& request, const ServerMetrics& metrics);
