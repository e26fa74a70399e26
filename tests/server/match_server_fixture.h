#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "tests/server/http_client.h"
#include "tests/server/in_process_server.h"
#include "tests/server/scripted_client.h"
#include "tests/server/scripted_match.h"

inline ServerOptions seeded() {
  ServerOptions options;
  options.seed = kSeed;
  return options;
}

// An in-process server, with its metrics port, and the scripted games that
// connect to it.
class MatchServerTest : public ::testing::Test {
 protected:
  void startServer(ServerOptions options) {
    options.metricsPort = 0;
    server_ = std::make_unique<InProcessServer>(options);
  }

  // The server numbers its clients in the order they connect, from 1.
  std::unique_ptr<ScriptedClient> connect() {
    auto game = std::make_unique<ScriptedClient>(server_->port());
    // A new game may take the address of one that has gone: it starts afresh.
    ids_[game.get()] = ++connections_;
    asks_[game.get()] = 0;
    return game;
  }

  // Waits until the server has put the game in the queue once more.
  void waitUntilQueued(const ScriptedClient& game) {
    const std::string line = "client " + std::to_string(ids_.at(&game)) + " asks";
    ASSERT_TRUE(server_->waitForLog(line, ++asks_[&game])) << line;
  }

  // Joins the games one after another, so that they queue in this order.
  void joinInOrder(std::initializer_list<std::pair<ScriptedClient*, std::string_view>> games) {
    for (const auto& [game, name] : games) {
      game->join(name);
      waitUntilQueued(*game);
    }
  }

  HttpReply askMetricsPort(std::string_view request) const {
    return exchangeHttp(server_->metricsPort(), request);
  }

  // The body of GET /metrics.
  std::string metricsText() const { return askMetricsPort("GET /metrics HTTP/1.0\r\n\r\n").body; }

  std::unique_ptr<InProcessServer> server_;
  std::map<const ScriptedClient*, int> ids_;
  std::map<const ScriptedClient*, int> asks_;
  int connections_ = 0;
};
