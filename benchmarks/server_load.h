#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "server/output_buffer.h"

// Games that play through a match server as fast as it answers, all on one
// epoll loop with non-blocking sockets. Each asks for a random match, answers
// MatchingEstablished, sends an Action and a Ready on every TurnStart (placing
// its pairs in the columns 1 to 6 in turn), and asks again after GameEnd.
class ServerLoad {
 public:
  ServerLoad(uint16_t port, int32_t games);
  ~ServerLoad();
  ServerLoad(const ServerLoad&) = delete;
  ServerLoad& operator=(const ServerLoad&) = delete;

  // Serves the games until `done` holds; false when the patience runs out or
  // the server closed a connection.
  bool runUntil(const std::function<bool()>& done, std::chrono::seconds patience);

  int64_t turnsResolved() const { return turnEnds_ / 2; }
  int64_t matchesFinished() const { return gameEnds_ / 2; }
  // Games that have had their first TurnStart and no GameEnd since.
  int32_t gamesPlaying() const { return playing_; }

 private:
  struct Game {
    int socket = -1;
    std::vector<uint8_t> input;
    OutputBuffer output;
    bool playing = false;
    int32_t nextColumn = 1;
    bool waitingToSend = false;
  };

  bool readFrom(Game& game);
  void handle(Game& game, uint8_t code);
  bool flush(Game& game);

  int epoll_ = -1;
  std::vector<Game> games_;
  int64_t turnEnds_ = 0;
  int64_t gameEnds_ = 0;
  int32_t playing_ = 0;
};

// The resident memory of a process in KiB, from /proc.
int64_t residentKiB(int pid);
// The processor time a process has used so far, user and system, in seconds.
double processorSeconds(int pid);
