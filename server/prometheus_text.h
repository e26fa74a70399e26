#pragma once

#include <string>

#include "server/server_metrics.h"

// The metrics in the Prometheus text exposition format (version 0.0.4): for
// each metric a HELP and a TYPE line and its samples, the labelled counters
// with a sample for every label value, zero included, so that a rate can be
// taken from the server's start on.
std::string prometheusText(const ServerMetrics& metrics);

// The Content-Type of that text.
inline constexpr const char* kPrometheusContentType = "text/plain; version=0.0.4; charset=utf-8";
