// Re-runs every golden replay without a window and compares each position
// with the dump kept beside it, so that any change to the rules shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ai/computer_match.h"
#include "engine/game_state.h"
#include "replay/position_json.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "tests/support/golden_files.h"

namespace {

std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Re-runs the match silently; `afterStep` sees the position after the reset
// and after every turn.
void replayGolden(const std::string& stem, const std::function<void(const GameCore&)>& afterStep) {
  ReplayData replay;
  ASSERT_EQ(readReplayFile(goldenPath(stem), replay), 0);
  GameState game;
  replayWholeMatch(game, replay, afterStep);
}

class GoldenReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenReplayTest, ReplaysToTheKeptDump) {
  const std::vector<std::string> expected = readLines(kGoldenDir / (GetParam() + ".dump"));
  ASSERT_FALSE(expected.empty()) << "no dump beside " << GetParam() << ".rep";
  std::vector<std::string> actual;
  replayGolden(GetParam(), [&](const GameCore& core) { actual.push_back(positionJson(core)); });

  const auto [expectedAt, actualAt] =
      std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  if (expectedAt != expected.end() || actualAt != actual.end()) {
    const auto line = (expectedAt - expected.begin()) + 1;
    ADD_FAILURE() << "first difference at line " << line << "\n  expected: "
                  << (expectedAt != expected.end() ? *expectedAt : "(end of the dump)")
                  << "\n  actual:   " << (actualAt != actual.end() ? *actualAt : "(no more turns)");
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplayTest, ::testing::ValuesIn(goldenStems()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// What the golden matches are kept for; a regenerated set must still show it.
TEST(GoldenSet, CoversChainsOjamaEveryResultAndALongMatch) {
  int32_t longestChain = 0;
  std::array<bool, 2> ojamaFell{};
  bool ojamaCancelled = false;
  std::set<MatchOutcome> results;
  int32_t longestMatch = 0;
  for (const std::string& stem : goldenStems()) {
    GameCore last;  // the position seen last
    replayGolden(stem, [&](const GameCore& core) {
      for (int32_t player = 0; player < 2; ++player) {
        longestChain = std::max(longestChain, core.chainCount[player]);
        if (core.ojamaCursor[player] > 0) ojamaFell[player] = true;
        // Committed ojama that shrinks by more than what fell was offset by
        // the player's own chain.
        const int32_t fell = core.ojamaCursor[player] - last.ojamaCursor[player];
        if (last.pendingOjama[player] - core.pendingOjama[player] > fell) ojamaCancelled = true;
      }
      last = core;
    });
    results.insert(matchOutcome(last));
    longestMatch = std::max(longestMatch, last.turn);
  }
  EXPECT_GE(longestChain, 2);
  EXPECT_TRUE(ojamaFell[0]);
  EXPECT_TRUE(ojamaFell[1]);
  EXPECT_TRUE(ojamaCancelled);
  EXPECT_EQ(results, (std::set<MatchOutcome>{MatchOutcome::Player1Won, MatchOutcome::Player2Won,
                                             MatchOutcome::Draw}));
  EXPECT_GT(longestMatch, 127) << "a match beyond the one-byte turn count";
}

}  // namespace
