/*
 * Builds the /metrics body. Exposition gathers the text, writing for each metric its HELP and TYPE
 * lines and then its samples, and prometheusText calls it once for each field of ServerMetrics, in
 * a fixed order. The labelled counter takes its label values and its counts as arrays with the
 * same N, so a label array and its counts of different sizes do not compile.
 */
#include "server/prometheus_text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// Labels are matched to counts by index through slot(), so their order follows the enums'
// declaration order: matchesEnded[slot(MatchEnding::Draw)] is printed with how="draw".
constexpr std::array<std::string_view, kMatchEndings> kMatchEndingLabels{"decided", "draw", "left",
                                                                         "dropped"};
constexpr std::array<std::string_view, kDropReasons> kDropReasonLabels{
    "idle", "malformed", "actions", "nicknames", "unread_output", "request_during_match"};
constexpr std::array<std::string_view, kMetricsCuts> kMetricsCutLabels{"too_many", "too_large",
                                                                       "too_slow"};

class Exposition {
 public:
  // A gauge takes a signed value, so a present-state count prints as it is, sign included.
  void gauge(std::string_view name, std::string_view help, int64_t value) {
    head(name, help, "gauge");
    sample(name, "", std::to_string(value));
  }

  void counter(std::string_view name, std::string_view help, uint64_t value) {
    head(name, help, "counter");
    sample(name, "", std::to_string(value));
  }

  // Writes one HELP/TYPE head, then one sample for every label value, zeros included. For
  // matchesEnded {3,0,1,0} it writes four lines, the second being
  // tamadrop_matches_ended_total{how="draw"} 0.
  template <std::size_t N>
  void counter(std::string_view name, std::string_view help, std::string_view label,
               const std::array<std::string_view, N>& labelValues,
               const std::array<uint64_t, N>& values) {
    head(name, help, "counter");
    for (std::size_t i = 0; i < N; ++i) {
      sample(name, std::string(label) + "=\"" + std::string(labelValues[i]) + "\"",
             std::to_string(values[i]));
    }
  }

  // Moves the text out, so prometheusText calls it once, after the last metric.
  std::string take() { return std::move(text_); }

 private:
  void head(std::string_view name, std::string_view help, std::string_view type) {
    text_.append("# HELP ").append(name).append(" ").append(help).append("\n");
    text_.append("# TYPE ").append(name).append(" ").append(type).append("\n");
  }

  void sample(std::string_view name, const std::string& labels, const std::string& value) {
    text_.append(name);
    // A sample without labels is written bare, as in tamadrop_turns_resolved_total 42.
    if (!labels.empty()) text_.append("{").append(labels).append("}");
    text_.append(" ").append(value).append("\n");
  }

  std::string text_;
};

}  // namespace

std::string prometheusText(const ServerMetrics& metrics) {
  Exposition out;
  // The gauges give the present state; the counters that follow only grow from the server's start.
  out.gauge("tamadrop_connections_open", "Game connections open.", metrics.connectionsOpen);
  out.gauge("tamadrop_clients_waiting", "Clients in the queue, waiting for an opponent.",
            metrics.clientsWaiting);
  out.gauge("tamadrop_matches_live", "Matches being played.", metrics.matchesLive);
  out.counter("tamadrop_matches_ended_total",
              "Matches ended, by how: decided (a player lost by the rules), draw, left (a player "
              "closed its connection) or dropped (the server dropped a player).",
              "how", kMatchEndingLabels, metrics.matchesEnded);
  out.counter("tamadrop_turns_resolved_total", "Turns resolved, over every match.",
              metrics.turnsResolved);
  out.counter("tamadrop_clients_dropped_total",
              "Game clients dropped for crossing a limit or breaking the protocol, by reason.",
              "reason", kDropReasonLabels, metrics.clientsDropped);
  out.counter("tamadrop_connections_refused_total",
              "Connections refused because their address had the most open connections allowed.",
              metrics.connectionsRefused);
  out.counter("tamadrop_received_bytes_total", "Bytes received from game clients.",
              metrics.bytesReceived);
  out.counter("tamadrop_sent_bytes_total", "Bytes sent to game clients.", metrics.bytesSent);
  // The flag is exposed as a gauge of 1 or 0, so it can be graphed and alerted on like any other
  // number.
  out.gauge("tamadrop_draining",
            "1 while the server drains: it takes no new connections and ends once its matches "
            "have ended; 0 while it serves.",
            metrics.draining ? 1 : 0);
  out.counter("tamadrop_metrics_connections_cut_total",
              "Connections to this metrics port closed unanswered, by reason: too_many open at "
              "once, too_large a request, too_slow to finish.",
              "reason", kMetricsCutLabels, metrics.metricsCuts);
  return out.take();
}
