#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/scenes/scene_network_play.h"
#include "protocol/protocol.h"
#include "tests/support/fake_server.h"
#include "tests/support/local_match_fixture.h"

const std::string kMatchSound = "data/match.wav";
const std::string kNoticeSound = "data/notice.wav";

// The network match scene in a headless kit, pointed by ./setting.ini at a
// fake server that the test plays. The helpers work on the fixture's scene
// and server unless a test brings its own.
class NetworkSceneTest : public LocalMatchTest {
 protected:
  // Enters the scene, which begins the connect, takes the connection on the
  // server's side and runs the frames that see the connect through. What the
  // scene sent once connected is read and dropped.
  void enterAs(const std::string& nickname) { enterAs(scene, server, nickname); }
  void enterAs(SceneNetworkPlay& target, FakeServer& host, const std::string& nickname) {
    host.writeSettings(nickname);
    target.enter();
    ASSERT_TRUE(host.acceptClient());
    frameUntilConnected(target);
    host.sent();
    kit.clearCalls();
  }

  // Runs frames until the scene's connect has ended, which on the loopback
  // interface takes a frame or a few; gives up after a generous while.
  void frameUntilConnected(SceneNetworkPlay& target) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (target.match.connection.state() == ConnectionState::Connecting &&
           std::chrono::steady_clock::now() < giveUp) {
      frame(target, {});
    }
    ASSERT_NE(target.match.connection.state(), ConnectionState::Connecting);
  }

  // The server pairs the player with "ABC" and sends both tables; the
  // scene's Ready is read and dropped.
  void matchUp(const NextTable& table) { matchUp(scene, server, table); }
  void matchUp(SceneNetworkPlay& target, FakeServer& host, const NextTable& table) {
    host.send({encodeMatchingEstablished(), encodeOpponentName("ABC"), encodeNextTable(table),
               encodeOjamaTable(kDefaultOjamaTable)});
    frame(target, {});
    host.sent();
    kit.clearCalls();
  }

  // "Alice" matched and past the first TurnStart: she steers her first pair.
  void reachFirstTurn(const NextTable& table) { reachFirstTurn(scene, server, table); }
  void reachFirstTurn(SceneNetworkPlay& target, FakeServer& host, const NextTable& table) {
    enterAs(target, host, "Alice");
    matchUp(target, host, table);
    host.send(encodeTurnStart());
    frame(target, {});
    kit.clearCalls();
  }

  FakeServer server;
  SceneNetworkPlay scene;
};
