/*
 * Runs a fixed list of seeded matches, each stopped after at most 300 turns, and prints their
 * total turns, one hash over every turn record of all matches, and the time taken. Signature folds
 * values in one by one, addHistories feeds it each match's records in replay order, and
 * runMatchBench plays the matches in list order, so the signature depends on that order as well as
 * on the moves.
 */
#include "tools/match/match_bench.h"

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "ai/match/seeded_match.h"
#include "engine/game_state.h"

namespace {

constexpr int32_t kBenchMaxTurns = 300;

// Fixed seeds make each run draw the same NextTable and random moves, so the signature of two runs
// can be compared.
const SeededMatch kBenchMatches[] = {
    {"OldAI", "TeikeiAI", 1, kBenchMaxTurns},  {"TeikeiAI", "OldAI", 2, kBenchMaxTurns},
    {"OldAI", "random", 3, kBenchMaxTurns},    {"random", "OldAI", 4, kBenchMaxTurns},
    {"OldAI", "OldAI", 5, kBenchMaxTurns},     {"OldAI", "OldAI", 6, kBenchMaxTurns},
    {"TeikeiAI", "random", 7, kBenchMaxTurns}, {"random", "random", 8, kBenchMaxTurns},
    {"ChainAI", "OldAI", 9, kBenchMaxTurns},   {"OldAI", "ChainAI", 10, kBenchMaxTurns},
};

// FNV-1a, 64 bits.
class Signature {
 public:
  // Only the low byte of each value is hashed, so values that differ by a multiple of 256 hash the
  // same.
  void add(int32_t value) {
    hash_ ^= static_cast<uint8_t>(value);
    hash_ *= 0x100000001b3u;
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325u;
};

// The turn records as a replay file holds them: per turn player 1's flag,
// column and rotation, then player 2's, each as its low byte.
void addHistories(Signature& signature, const GameCore& core) {
  for (std::size_t turn = 0; turn < core.histories[0].size(); ++turn) {
    for (const History& history : core.histories) {
      signature.add(history[turn].flag);
      signature.add(history[turn].column);
      signature.add(history[turn].rotation);
    }
  }
}

}  // namespace

void runMatchBench() {
  const auto start = std::chrono::steady_clock::now();
  Signature signature;
  int64_t turns = 0;
  for (const SeededMatch& match : kBenchMatches) {
    GameState game;
    playSeededMatch(game, match);
    addHistories(signature, game.core);
    turns += game.core.turn;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("matches: %zu\n", std::size(kBenchMatches));
  std::printf("turns: %" PRId64 "\n", turns);
  std::printf("signature: %016" PRIx64 "\n", signature.value());
  std::printf("time: %.3f s\n", elapsed.count());
}
