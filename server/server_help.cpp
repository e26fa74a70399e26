/*
 * Assembles the --help text from fixed prose and the values the server runs with. The option lines
 * come from serverOptionHelp, and each limit is printed from its constant in client_limits.h, so
 * the text follows any change to those values without being edited by hand.
 */
#include "server/server_help.h"

#include "server/client_limits.h"
#include "server/server_options.h"

// The text comes back whole, with every line already broken by hand, ending in a newline.
std::string serverHelp() {
  // A generic lambda, so a single helper turns each kind of constant into text: the byte and count
  // limits, and the counts of the durations.
  const auto number = [](auto value) { return std::to_string(value); };
  // Adjacent literals join at compile time. The first + meets serverOptionHelp()'s std::string,
  // and each + after that builds on a std::string. kMaxPendingOutput is shown in KiB by integer
  // division, so a value that is not a multiple of 1024 is rounded down: 1536 bytes would print as
  // 1.
  return "usage: tamadrop-server [OPTIONS]\n"
         "\n"
         "Pairs the players that ask for a random match, two by two in the order\n"
         "they ask, and runs their matches: it sends both the same tables, relays\n"
         "each Action to the opponent and resolves every turn itself.\n"
         "\n"
         "Options:\n" +
         serverOptionHelp() +
         "\n"
         "Limits: a client that goes past one of these is dropped, and its\n"
         "opponent wins. A game needs one or two Actions a turn and one Nickname\n"
         "a match.\n"
         "  Actions in one turn                     " +
         number(kMaxActionsPerTurn) +
         "\n"
         "  Nicknames for one match                 " +
         number(kMaxNicknamesPerMatch) +
         "\n"
         "  KiB sent to it that it leaves unread    " +
         number(kMaxPendingOutput / 1024) +
         "\n"
         "A refused connection is closed at once. Each address gets at most one\n"
         "line about refusals in " +
         number(kRefusalLogInterval.count()) +
         " s; a later line counts the refusals since.\n"
         "\n"
         "Signals: SIGTERM drains the server. It closes its port, so that new\n"
         "connections are refused, closes every client that is not in a match,\n"
         "lets every match play to its end and then exits with status 0; once\n"
         "--drain-timeout has passed it closes the matches left and exits with\n"
         "status 0 too. SIGINT (Ctrl+C), and SIGINT or SIGTERM during a drain,\n"
         "close every connection and end the server at once with status 0.\n"
         "\n"
         "Metrics port: plain HTTP, one request per connection, then closed.\n"
         "  GET /healthz   200 \"ok\", or 503 \"draining\" during a drain\n"
         "  GET /metrics   the Prometheus text format: tamadrop_connections_open,\n"
         "                 tamadrop_clients_waiting, tamadrop_matches_live,\n"
         "                 tamadrop_matches_ended_total{how=decided|draw|left|\n"
         "                 dropped}, tamadrop_turns_resolved_total,\n"
         "                 tamadrop_clients_dropped_total{reason=idle|malformed|\n"
         "                 actions|nicknames|unread_output|request_during_match},\n"
         "                 tamadrop_connections_refused_total,\n"
         "                 tamadrop_received_bytes_total, tamadrop_sent_bytes_total,\n"
         "                 tamadrop_draining (1 during a drain) and\n"
         "                 tamadrop_metrics_connections_cut_total{reason=too_many|\n"
         "                 too_large|too_slow}\n"
         "  other paths 404, other methods 405. A metrics connection is closed\n"
         "  unanswered when " +
         number(kMaxMetricsConnections) + " are open already or " +
         number(kMaxMetricsConnectionsPerAddress) +
         " from its address, when its\n"
         "  request passes " +
         number(kMaxMetricsRequestBytes) + " bytes, or when it is not done " +
         number(kMetricsConnectionTimeout.count()) +
         " s after it was\n"
         "  accepted. Answered requests are not logged; those closed unanswered\n"
         "  are, like refusals.\n"
         "\n"
         "The first line on standard output is \"listening on ADDRESS:PORT\",\n"
         "written once every port is open, the next \"metrics on ADDRESS:PORT\"\n"
         "with --metrics-port; one line follows for every connection, match, drop\n"
         "and step of a drain.\n"
         "\n"
         "Exit status: 0 after a signal, a drain, --help or --version, 1 when a port\n"
         "cannot be opened or waiting for events fails, 2 for a wrong command line\n"
         "(one line on standard error says why).\n";
}
