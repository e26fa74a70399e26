// The metrics port of an in-process server over loopback: its answers, its
// health during a drain, its limits on slow and hostile HTTP clients, and a
// check of its exposition by promtool when that is installed.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/client_limits.h"
#include "tests/server/loopback_from.h"
#include "tests/server/match_server_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace {

// A whole HTTP/1.0 head for the health path, ending in its empty line; it needs no Host field, so
// the tests send it as a plain probe.
constexpr const char* kHealthz = "GET /healthz HTTP/1.0\r\n\r\n";

// Adds nothing to the fixture; it only groups these tests under their own name.
class MetricsPortTest : public MatchServerTest {};

// A connection to the port, from a loopback address, that the test drives
// byte by byte.
class RawConnection {
 public:
  // The source address comes from `from`, so a test can spread connections over several loopback
  // hosts and reach the per-address and total limits separately.
  RawConnection(uint16_t port, const std::string& from)
      : socket_(connectToLoopbackFrom(from, port)) {}
  ~RawConnection() { ::close(socket_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // MSG_NOSIGNAL keeps a send on a connection the server already closed from raising SIGPIPE and
  // ending the test process; the result is ignored because the tests judge the server by what they
  // read.
  void send(std::string_view bytes) { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

  // Whether the server closes the connection without a byte of answer
  // within a time far above any limit of the server.
  bool closedUnanswered() {
    // A close or a reset also makes the socket readable, so poll wakes for them as for an answer.
    pollfd readable{socket_, POLLIN, 0};
    // A timeout or a poll error gives a result other than 1 and counts as not closed.
    if (::poll(&readable, 1, 30000) != 1) return false;
    char byte = 0;
    const ssize_t got = ::recv(socket_, &byte, 1, 0);
    // An orderly close reads zero bytes, and a server that closes with request bytes unread sends
    // a reset, so ECONNRESET counts too; a byte of answer gives got == 1 and false.
    return got == 0 || (got < 0 && errno == ECONNRESET);
  }

 private:
  int socket_;
};

// The request line and a header field padded so that the whole head, with
// its empty line, is `length` bytes.
std::string withLength(std::string head, std::size_t length) {
  // The padding fills what is left after the head, the 11 bytes of "X-Padding: " and the 4 of
  // "\r\n\r\n"; with the 23-byte fill line that is length − 38 bytes of 'p'. length must be at
  // least the head's size plus 4.
  head += "X-Padding: ";
  head += std::string(length - head.size() - 4, 'p');
  return head + "\r\n\r\n";
}

// One request with the answer expected for it.
struct HttpCase {
  const char* name;
  std::string request;
  std::string statusLine;  // empty: closed unanswered
  std::string body;
  std::string field;  // a header field line the answer holds
};

TEST_F(MetricsPortTest, TheMetricsPortAnswersEachRequestOrClosesIt) {
  startServer(seeded());
  // A complete request line without the empty line that ends the head; padded, or followed by
  // bytes, it builds the two oversize cases.
  const std::string fill = "GET /healthz HTTP/1.0\r\n";
  // Each case goes over its own connection; the last two pass kMaxMetricsRequestBytes, one ending
  // a byte too late and one never ending, and both must be closed without an answer.
  const HttpCase cases[] = {
      {"healthz", kHealthz, "HTTP/1.0 200 OK", "ok\n", "Connection: close\r\n"},
      {"healthz with a query and fields",
       "GET /healthz?from=balancer HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: probe\r\n\r\n",
       "HTTP/1.0 200 OK", "ok\n", "Content-Type: text/plain; charset=utf-8\r\n"},
      {"lines ending in line feeds", "GET /healthz HTTP/1.0\n\n", "HTTP/1.0 200 OK", "ok\n", ""},
      {"a head of the most bytes allowed", withLength(fill, kMaxMetricsRequestBytes),
       "HTTP/1.0 200 OK", "ok\n", ""},
      {"an unknown path", "GET /healthzz HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found", "not found\n",
       ""},
      {"the root", "GET / HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found", "not found\n", ""},
      {"POST", "POST /metrics HTTP/1.0\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.0 405 Method Not Allowed", "only GET\n", "Allow: GET\r\n"},
      {"HEAD", "HEAD /healthz HTTP/1.0\r\n\r\n", "HTTP/1.0 405 Method Not Allowed", "only GET\n",
       "Allow: GET\r\n"},
      {"no version", "GET /healthz\r\n\r\n", "HTTP/1.0 400 Bad Request", "bad request\n", ""},
      {"not HTTP", "\x16\x03\x01 hello\r\n\r\n", "HTTP/1.0 400 Bad Request", "bad request\n", ""},
      {"a head one byte too long", withLength(fill, kMaxMetricsRequestBytes + 1), "", "", ""},
      {"a head without an end", fill + std::string(3 * kMaxMetricsRequestBytes, 'x'), "", "", ""},
  };
  // Counts the cases that expect a cut, two as listed, so that the too_large counter can be
  // checked against it.
  int closedUnanswered = 0;
  for (const HttpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpReply reply = askMetricsPort(c.request);
    EXPECT_EQ(reply.statusLine, c.statusLine);
    EXPECT_EQ(reply.body, c.body);
    // An empty expected field is found at position 0, so this check only bites for cases that name
    // a field.
    EXPECT_NE(reply.head.find(c.field), std::string::npos) << reply.head;
    // Every answered case must carry a Content-Length equal to its body's size; a cut case has no
    // head to hold one.
    if (!c.statusLine.empty()) {
      EXPECT_NE(reply.head.find("Content-Length: " + std::to_string(c.body.size()) + "\r\n"),
                std::string::npos)
          << reply.head;
    }
    closedUnanswered += c.statusLine.empty() ? 1 : 0;
  }
  // Asked after all the cases, so the counter below already holds every cut among them.
  const HttpReply metrics = askMetricsPort("GET /metrics HTTP/1.0\r\n\r\n");
  EXPECT_EQ(metrics.statusLine, "HTTP/1.0 200 OK");
  EXPECT_NE(metrics.head.find("Content-Type: text/plain; version=0.0.4; charset=utf-8\r\n"),
            std::string::npos)
      << metrics.head;
  // Both oversize cases count as too_large, whether the head ends a byte late or never ends.
  EXPECT_EQ(
      sampleValue(metrics.body, "tamadrop_metrics_connections_cut_total{reason=\"too_large\"}"),
      std::to_string(closedUnanswered))
      << metrics.body;
  EXPECT_TRUE(
      server_->waitForLog("closed a metrics connection from 127.0.0.1: its request passed " +
                          std::to_string(kMaxMetricsRequestBytes) + " bytes without an end\n"));
}

TEST_F(MetricsPortTest, HealthSaysDrainingWhileTheLastMatchPlaysToItsEnd) {
  startServer(seeded());
  auto alice = connect();
  auto bob = connect();
  auto carol = connect();
  auto dave = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}, {carol.get(), "Carol"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  // Dave never joins, so waiting for his connect line makes sure all four connections are open
  // before the metrics are read.
  ASSERT_TRUE(server_->waitForLog("client 4 connected"));
  EXPECT_EQ(askMetricsPort(kHealthz).body, "ok\n");
  const std::string serving = metricsText();
  // Four game connections: the match's two, Carol waiting for a partner, and Dave, who sent
  // nothing; only Carol counts in the waiting gauge.
  EXPECT_EQ(sampleValue(serving, "tamadrop_connections_open"), "4") << serving;
  EXPECT_EQ(sampleValue(serving, "tamadrop_clients_waiting"), "1");
  EXPECT_EQ(sampleValue(serving, "tamadrop_matches_live"), "1");
  EXPECT_EQ(sampleValue(serving, "tamadrop_draining"), "0");

  // The two clients the drain closes are Carol and Dave, so the log's count of waiting clients
  // also takes in one that never joined.
  server_->drain();
  ASSERT_TRUE(server_->waitForLog(
      "draining: no new connections; 1 match left, 2 waiting clients closed\n"));
  EXPECT_TRUE(carol->closedByServer());
  EXPECT_TRUE(dave->closedByServer());
  // A new game connection is refused while draining, so building a ScriptedClient must throw.
  EXPECT_THROW(ScriptedClient refused(server_->port()), std::runtime_error);
  // Health turns to 503 with "draining" while the metrics port itself still answers.
  const HttpReply health = askMetricsPort(kHealthz);
  EXPECT_EQ(health.statusLine, "HTTP/1.0 503 Service Unavailable");
  EXPECT_EQ(health.body, "draining\n");
  const std::string draining = metricsText();
  // Only Alice and Bob are left, still in their match.
  EXPECT_EQ(sampleValue(draining, "tamadrop_connections_open"), "2") << draining;
  EXPECT_EQ(sampleValue(draining, "tamadrop_clients_waiting"), "0");
  EXPECT_EQ(sampleValue(draining, "tamadrop_matches_live"), "1");
  EXPECT_EQ(sampleValue(draining, "tamadrop_draining"), "1");

  // Both seats play the same move each turn, and the match is expected to end in a draw.
  const PlayedMatch played = playToTheEnd(*alice, {1, 3, 0}, *bob, {1, 3, 0});
  EXPECT_EQ(played.firstEnd, encodeGameEnd(MatchResult::Draw));
  EXPECT_EQ(played.secondEnd, encodeGameEnd(MatchResult::Draw));
  EXPECT_TRUE(alice->closedByServer());
  EXPECT_TRUE(bob->closedByServer());
  // The drain ends only after its last match, after both of its games were closed.
  ASSERT_TRUE(server_->waitForLog("drained: every match has ended\n"));
  const std::string log = server_->stopAndTakeLog();
  EXPECT_NE(log.find("match 1 ended after " + std::to_string(played.turns) +
                     " turns: draw between \"Alice\" and \"Bob\"\n"),
            std::string::npos)
      << log;
  // Alice, client 1 as the first to connect, is closed with the draining reason once her match
  // ends.
  EXPECT_NE(log.find("client 1 closed: the server is draining\n"), std::string::npos) << log;
}

// The loopback address of the host numbered `host`, from 1.
std::string loopbackHost(std::size_t host) {
  return "127.0.0." + std::to_string(host);
}

TEST_F(MetricsPortTest, StalledHttpClientsHoldUpNoMatchAndAreClosedInTime) {
  startServer(seeded());
  // From as few hosts as the limit per address lets take every connection.
  std::vector<std::unique_ptr<RawConnection>> stalled;
  for (std::size_t count = 0; count < kMaxMetricsConnections; ++count) {
    stalled.push_back(std::make_unique<RawConnection>(
        server_->metricsPort(), loopbackHost(1 + count / kMaxMetricsConnectionsPerAddress)));
    // A request line that never ends keeps each connection open until the server's time limit cuts
    // it.
    stalled.back()->send("GET /metr");
  }
  // That host holds fewer than its per-address share, or none at all, so the next connection is
  // refused by the total limit only.
  const std::string nextHost =
      loopbackHost(1 + kMaxMetricsConnections / kMaxMetricsConnectionsPerAddress);
  RawConnection oneTooMany(server_->metricsPort(), nextHost);
  EXPECT_TRUE(oneTooMany.closedUnanswered());

  // A match is played while every metrics slot is held, to show that the stalled HTTP clients
  // delay no game.
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  const PlayedMatch played = playToTheEnd(*alice, {1, 3, 0}, *bob, {0, 3, 0});
  EXPECT_EQ(played.firstEnd, encodeGameEnd(MatchResult::Lost));
  EXPECT_EQ(played.secondEnd, encodeGameEnd(MatchResult::Won));

  // Each check waits up to 30 s, so connections the server has not cut yet still get the time to
  // be closed.
  for (const auto& connection : stalled) EXPECT_TRUE(connection->closedUnanswered());
  EXPECT_EQ(askMetricsPort(kHealthz).body, "ok\n");
  const std::string metrics = metricsText();
  // One refusal for oneTooMany, and one too_slow cut for each stalled connection.
  EXPECT_EQ(sampleValue(metrics, "tamadrop_metrics_connections_cut_total{reason=\"too_many\"}"),
            "1")
      << metrics;
  EXPECT_EQ(sampleValue(metrics, "tamadrop_metrics_connections_cut_total{reason=\"too_slow\"}"),
            std::to_string(kMaxMetricsConnections));
  const std::string log = server_->stopAndTakeLog();
  EXPECT_NE(log.find("refused a metrics connection from " + nextHost + ": " +
                     std::to_string(kMaxMetricsConnections) + " are open, the most allowed\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("closed a metrics connection from 127.0.0.1: not done within " +
                     std::to_string(kMetricsConnectionTimeout.count()) + " s\n"),
            std::string::npos)
      << log;
}

// One host that holds half-sent requests open cannot take the connections
// that a load balancer's health checks from another host need.
TEST_F(MetricsPortTest, OneHostCannotTakeEveryMetricsConnection) {
  startServer(seeded());
  std::vector<std::unique_ptr<RawConnection>> held;
  // `<=` opens one more connection than the total limit, all from one host, so the per-address
  // limit is met first.
  for (std::size_t count = 0; count <= kMaxMetricsConnections; ++count) {
    held.push_back(std::make_unique<RawConnection>(server_->metricsPort(), "127.0.0.1"));
    held.back()->send("GET /metr");
  }
  // Waiting for the first refusal makes sure the probes below come only after the host is at its
  // limit.
  ASSERT_TRUE(server_->waitForLog("refused a metrics connection from 127.0.0.1: "));

  const HttpReply probe = exchangeHttp(server_->metricsPort(), kHealthz, "127.0.0.2");
  EXPECT_EQ(probe.statusLine, "HTTP/1.0 200 OK");
  EXPECT_EQ(probe.body, "ok\n");
  const std::string metrics =
      exchangeHttp(server_->metricsPort(), "GET /metrics HTTP/1.0\r\n\r\n", "127.0.0.2").body;
  // Every connection past the per-address share is refused: kMaxMetricsConnections + 1 −
  // kMaxMetricsConnectionsPerAddress of them.
  EXPECT_EQ(sampleValue(metrics, "tamadrop_metrics_connections_cut_total{reason=\"too_many\"}"),
            std::to_string(held.size() - kMaxMetricsConnectionsPerAddress))
      << metrics;
  const std::string log = server_->stopAndTakeLog();
  EXPECT_NE(log.find("refused a metrics connection from 127.0.0.1: it has the most open metrics "
                     "connections allowed per address (" +
                     std::to_string(kMaxMetricsConnectionsPerAddress) + ")\n"),
            std::string::npos)
      << log;
}

TEST_F(MetricsPortTest, PromtoolFindsNoFaultInTheMetrics) {
  // command -v exits non-zero when promtool is not on the PATH, and std::system returns the
  // shell's status.
  if (std::system("command -v promtool >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "promtool is not installed (Debian package prometheus), so the metrics "
                    "format goes unchecked";
  }
  startServer(seeded());
  auto alice = connect();
  auto bob = connect();
  joinInOrder({{alice.get(), "Alice"}, {bob.get(), "Bob"}});
  openMatch(*alice, "Alice", *bob, "Bob", kSeed);
  // A match is played first, so that the counters hold values past their starting ones.
  playToTheEnd(*alice, {1, 3, 0}, *bob, {0, 3, 0});
  const ScratchFolder folder;
  const std::string metrics = (folder.path() / "metrics.txt").string();
  const std::string report = (folder.path() / "report.txt").string();
  writeFile(metrics, metricsText());
  // promtool's output and errors both go to the report, and the test needs exit status 0 and an
  // empty report, so a warning fails it too.
  const int status =
      std::system(("promtool check metrics <'" + metrics + "' >'" + report + "' 2>&1").c_str());
  const std::string said = readFile(report);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said, "");
}

}  // namespace
