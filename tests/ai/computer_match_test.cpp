// Matches between computer opponents, turn by turn without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/computer_match.h"
#include "engine/game_state.h"
#include "tests/support/field_rows.h"
#include "tests/support/log_capture.h"

namespace {

// Answers the same Action every turn and keeps the views it was shown.
class FixedAI : public ZeruAI {
 public:
  explicit FixedAI(Action answer) : answer_(answer) {}
  Action think(const AIView& view) override {
    views.push_back(view);
    return answer_;
  }
  std::vector<AIView> views;

 private:
  Action answer_;
};

NextTable tableOfAll(Pair pair) {
  NextTable table{std::array<Pair, NextTable::kSize>{}};
  table.pairs.fill(pair);
  return table;
}

constexpr Action kColumn3{1, 3, 0};
constexpr Action kPass{0, 3, 0};

// Pairs of two colours stacked upright in column 3 cover the death cell in
// the sixth turn; stacked in column 1 they never do.
TEST(ComputerMatch, StopsWhenAPlayerHasLostOrAtTheTurnLimit) {
  struct Case {
    const char* name;
    Action first, second;
    int32_t maxTurns;
    int32_t turns;
    MatchOutcome result;
  } cases[] = {
      {"player 1 buries itself", kColumn3, kPass, 100, 6, MatchOutcome::Player2Won},
      {"player 2 buries itself", kPass, kColumn3, 100, 6, MatchOutcome::Player1Won},
      {"both in the same turn", kColumn3, kColumn3, 100, 6, MatchOutcome::Draw},
      {"limit before the loss", kColumn3, kPass, 5, 5, MatchOutcome::Unfinished},
      {"nobody can lose", {1, 1, 0}, kPass, 20, 20, MatchOutcome::Unfinished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedAI first(c.first);
    FixedAI second(c.second);
    GameState game;
    game.soundEnabled = false;
    startComputerMatch(game, tableOfAll({1, 2}), "A", "B");
    LogCapture log;
    playComputerMatch(game, first, second, c.maxTurns);
    EXPECT_EQ(game.core.turn, c.turns);
    EXPECT_EQ(matchOutcome(game.core), c.result);
    EXPECT_EQ(first.views.size(), static_cast<std::size_t>(c.turns));
    EXPECT_EQ(second.views.size(), static_cast<std::size_t>(c.turns));
  }
}

// Four Zeru of one colour in column 1 after two turns: the third turn is a
// chain step for player 1, whose answer the engine then records as a pass.
TEST(ComputerMatch, AsksBothSidesFromTheirOwnSideEveryTurnAlsoWhileChaining) {
  FixedAI first({1, 1, 0});
  FixedAI second({1, 6, 2});
  GameState game;
  game.soundEnabled = false;
  startComputerMatch(game, tableOfAll({1, 1}), "A", "B");
  LogCapture log;
  playComputerMatch(game, first, second, 3);

  ASSERT_EQ(first.views.size(), 3u);
  ASSERT_EQ(second.views.size(), 3u);
  EXPECT_EQ(first.views[1].ownField[cellIndex(1, 1)], 1);
  EXPECT_EQ(first.views[1].enemyField[cellIndex(6, 1)], 1);
  EXPECT_EQ(second.views[1].ownField[cellIndex(6, 1)], 1);
  EXPECT_EQ(second.views[1].enemyField[cellIndex(1, 1)], 1);
  EXPECT_EQ(game.core.histories[0][2], (Action{0, 1, 0}));
  EXPECT_EQ(game.core.histories[1][2], (Action{0, 6, 2}));
  std::string expectedLog;
  for (int turn = 0; turn < 3; ++turn) expectedLog += "Action(1,1,0)\nAction(1,6,2)\n";
  EXPECT_EQ(log.text(), expectedLog);
}

// Every pair is (1, 1). Two of them in column 1 of an empty field vanish in
// one link. In `kTwoLinks` one pair upright in column 3 joins the 1s of row 2,
// and once they vanish the 2 of column 1 falls onto the 2s of row 1.
const Action kColumn1{1, 1, 0};
const std::initializer_list<std::string_view> kTwoLinks = {"2.....", "11....", "222..."};

TEST(ComputerMatch, ReportsTheMostLinksOfOneChainOfEachPlayer) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> field1, field2;
    Action first, second;
    int32_t maxTurns;
    std::array<int32_t, 2> longest;
  } cases[] = {
      {"no chain", {}, {}, kPass, kPass, 4, {0, 0}},
      {"a last link in the last turn counts", {}, {}, kColumn1, kPass, 3, {1, 0}},
      {"each side its own", {"1.....", "1....."}, kTwoLinks, kColumn1, kColumn3, 4, {1, 2}},
      {"a chain cut off by the turn limit", {}, kTwoLinks, kPass, kColumn3, 2, {0, 1}},
      {"the longer of two chains", kTwoLinks, {}, kColumn3, kPass, 9, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedAI first(c.first);
    FixedAI second(c.second);
    GameState game;
    game.soundEnabled = false;
    startComputerMatch(game, tableOfAll({1, 1}), "A", "B");
    game.core.fields[0] = fieldFromRows(c.field1);
    game.core.fields[1] = fieldFromRows(c.field2);
    LogCapture log;
    const LongestChains chains = playComputerMatch(game, first, second, c.maxTurns);
    EXPECT_EQ(game.core.turn, c.maxTurns);
    EXPECT_EQ(chains.links, c.longest);
  }
}

TEST(ComputerMatch, StartingAgainClearsThePreviousMatchAndSetsTheNamesAndTable) {
  GameState game;
  game.soundEnabled = false;
  FixedAI first(kColumn3);
  FixedAI second(kPass);
  startComputerMatch(game, tableOfAll({1, 2}), "A", "B");
  {
    LogCapture log;
    playComputerMatch(game, first, second, 100);
  }
  game.controls[0].flag = 1;
  startComputerMatch(game, tableOfAll({3, 4}), "OldAI", "random");
  EXPECT_EQ(game.core.turn, 0);
  EXPECT_TRUE(game.core.histories[0].empty());
  EXPECT_EQ(game.core.status[0], PlayerStatus::Ready);
  EXPECT_EQ(game.core.nextTable, tableOfAll({3, 4}));
  EXPECT_EQ(game.controls[0].flag, -1);
  EXPECT_STREQ(game.controls[0].name, "OldAI");
  EXPECT_STREQ(game.controls[1].name, "random");
}

}  // namespace
