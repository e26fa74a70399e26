// Usage: replay_mirror REPLAY_A REPLAY_B
//
// Checks that two replays are the two sides' records of one network match:
// each side is player 1 of its own file, so names and Histories are swapped
// while the NextTable and the OjamaTable are the same. Both matches are then
// re-run by the engine, and each must end as the other does, seen from the
// other side. Prints, from the point of view of A's player 1:
//   turns: N
//   result: won | lost | draw | unfinished
// Exits 0 when the replays mirror each other, 1 when they do not (one line per
// difference on standard error), 2 on bad use or an unreadable file.

#include <cstdio>
#include <string>

#include "base/log.h"
#include "engine/game_state.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"

namespace {

std::string resultOfPlayerOne(const ReplayData& replay) {
  GameState game;
  replayWholeMatch(game, replay, [](const GameCore&) {});
  const bool firstLost = game.core.status[0] == PlayerStatus::Lost;
  const bool secondLost = game.core.status[1] == PlayerStatus::Lost;
  if (firstLost && secondLost) return "draw";
  if (secondLost) return "won";
  if (firstLost) return "lost";
  return "unfinished";
}

std::string seenFromTheOtherSide(const std::string& result) {
  if (result == "won") return "lost";
  if (result == "lost") return "won";
  return result;
}

class Differences {
 public:
  void expect(bool same, const char* what) {
    if (same) return;
    std::fprintf(stderr, "replay_mirror: %s\n", what);
    found_ = true;
  }
  bool found() const { return found_; }

 private:
  bool found_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: replay_mirror REPLAY_A REPLAY_B\n");
    return 2;
  }
  setLogStream(stderr);
  ReplayData a;
  ReplayData b;
  if (readReplayFile(argv[1], a) != 0 || readReplayFile(argv[2], b) != 0) return 2;

  Differences differences;
  differences.expect(a.name1 == b.name2, "A's player 1 is not B's player 2");
  differences.expect(a.name2 == b.name1, "A's player 2 is not B's player 1");
  differences.expect(a.history1 == b.history2, "A's history 1 is not B's history 2");
  differences.expect(a.history2 == b.history1, "A's history 2 is not B's history 1");
  differences.expect(a.nextTable == b.nextTable, "the NextTables differ");
  differences.expect(a.ojamaBytes == b.ojamaBytes, "the OjamaTables differ");
  const std::string result = resultOfPlayerOne(a);
  differences.expect(seenFromTheOtherSide(resultOfPlayerOne(b)) == result,
                     "the re-runs of A and B end differently");
  if (differences.found()) return 1;

  std::printf("turns: %zu\n", a.history1.size());
  std::printf("result: %s\n", result.c_str());
  return 0;
}
