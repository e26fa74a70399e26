/*
 * Tests how the AI view and the match situation are built from a game core for either player
 * index, and checks that askOpponent hands the opponent the counters of the side asked for and
 * logs each answer unchanged. The view cases use a table with numbered entries, so each expected
 * next pair can be named by its index. The log is captured so its text can be compared.
 */
#include "ai/ask_opponent.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/game_core.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_opponent.h"

namespace {

// Every NextTable entry differs from its neighbours, so each index shows.
NextTable numberedTable() {
  NextTable table;
  // Entry 5 is {2, 2} and entry 6 is {3, 2}; the first colour always changes from one entry to the
  // next.
  for (int32_t i = 0; i < NextTable::kSize; ++i) table[i] = {1 + i % 4, 1 + (i / 4) % 4};
  return table;
}

std::array<Pair, 3> entries(const NextTable& table, int32_t a, int32_t b, int32_t c) {
  return {table[a], table[b], table[c]};
}

struct ViewCase {
  const char* name;
  History history1;
  History history2;
  std::array<int32_t, 3> pairs1;  // NextTable indices of player 1's next pairs
  std::array<int32_t, 3> pairs2;
};

// The two differ only in their first field, 1 for a placement and 0 for a pass.
const Action kPlace{1, 3, 0};
const Action kPass{0, 3, 0};

History placedThenPassed(int32_t placed, int32_t passed) {
  History history = repeated(kPlace, placed);
  history.insert(history.end(), passed, kPass);
  return history;
}

// Only placements advance the pairs: 2 placements and 3 passes give entries 2, 3, 4; 126
// placements give 126, 127, 0, since the table wraps after 128 entries; 129 placements give 1, 2,
// 3.
const ViewCase kViewCases[] = {
    {"start of the match", {}, {}, {0, 1, 2}, {0, 1, 2}},
    {"passes use up no pair", placedThenPassed(2, 3), placedThenPassed(4, 1), {2, 3, 4}, {4, 5, 6}},
    {"the table wraps around",
     repeated(kPlace, 126),
     repeated(kPlace, 127),
     {126, 127, 0},
     {127, 0, 1}},
    {"a second round of the table", repeated(kPlace, 129), {}, {1, 2, 3}, {0, 1, 2}},
};

TEST(MakeAIView, ShowsEachPlayerItsOwnSideFirst) {
  for (const ViewCase& c : kViewCases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    core.nextTable = numberedTable();
    // The two sides get different fields, so a swapped view would fail the comparison.
    core.fields[0] = fieldFromRows({"1....."});
    core.fields[1] = fieldFromRows({".....x"});
    core.histories[0] = c.history1;
    core.histories[1] = c.history2;
    const auto [a1, b1, c1] = c.pairs1;
    const auto [a2, b2, c2] = c.pairs2;
    const std::array<Pair, 3> pairs1 = entries(core.nextTable, a1, b1, c1);
    const std::array<Pair, 3> pairs2 = entries(core.nextTable, a2, b2, c2);

    // Index 1 is the second player, so its own side is fields[1] with pairs2.
    const AIView second = makeAIView(core, 1);
    EXPECT_EQ(rowsOf(second.ownField), rowsOf(core.fields[1]));
    EXPECT_EQ(second.ownPairs, pairs2);
    EXPECT_EQ(rowsOf(second.enemyField), rowsOf(core.fields[0]));
    EXPECT_EQ(second.enemyPairs, pairs1);

    const AIView first = makeAIView(core, 0);
    EXPECT_EQ(rowsOf(first.ownField), rowsOf(core.fields[0]));
    EXPECT_EQ(first.ownPairs, pairs1);
    EXPECT_EQ(rowsOf(first.enemyField), rowsOf(core.fields[1]));
    EXPECT_EQ(first.enemyPairs, pairs2);
  }
}

TEST(MakeMatchSituation, PutsTheAskedPlayersCountersFirst) {
  GameCore core;
  core.pendingOjama = {3, 40};
  core.incomingOjama = {0, 12};
  core.score = {150, 2830};
  core.scoreCarry = {10, 69};
  core.chainCount = {0, 4};

  // For index 1 every pair of counters is swapped; for index 0 they keep the core's order.
  const MatchSituation second = makeMatchSituation(core, 1);
  EXPECT_EQ(second.pendingOjama, (std::array<int32_t, 2>{40, 3}));
  EXPECT_EQ(second.incomingOjama, (std::array<int32_t, 2>{12, 0}));
  EXPECT_EQ(second.score, (std::array<int32_t, 2>{2830, 150}));
  EXPECT_EQ(second.scoreCarry, (std::array<int32_t, 2>{69, 10}));
  EXPECT_EQ(second.chainCount, (std::array<int32_t, 2>{4, 0}));

  const MatchSituation first = makeMatchSituation(core, 0);
  EXPECT_EQ(first.pendingOjama, core.pendingOjama);
  EXPECT_EQ(first.chainCount, core.chainCount);
}

// Which counter goes where is makeMatchSituation's; here each question must
// come with the counters of the side it is asked for.
TEST(AskOpponent, ShowsTheOpponentTheCountersOfTheAskedSide) {
  LogCapture log;
  GameCore core;
  core.pendingOjama = {3, 40};
  core.chainCount = {0, 4};
  ScriptedOpponent opponent({{1, 3, 0}});

  // The opponent records each situation in order, so situations[0] is the swapped one and
  // situations[1] is in the core's order.
  askOpponent(opponent, core, 1);
  askOpponent(opponent, core, 0);

  ASSERT_EQ(opponent.situations.size(), 2u);
  EXPECT_EQ(opponent.situations[0].pendingOjama, (std::array<int32_t, 2>{40, 3}));
  EXPECT_EQ(opponent.situations[0].chainCount, (std::array<int32_t, 2>{4, 0}));
  EXPECT_EQ(opponent.situations[1].pendingOjama, (std::array<int32_t, 2>{3, 40}));
  EXPECT_EQ(opponent.situations[1].chainCount, (std::array<int32_t, 2>{0, 4}));
}

TEST(AskOpponent, LogsTheAnswerAsItIs) {
  LogCapture log;
  GameCore core;
  // The test expects -2 to come back and appear in the log just as the opponent gave it.
  ScriptedOpponent opponent({{1, 6, 3}, {0, -2, 7}});

  EXPECT_EQ(askOpponent(opponent, core, 1), (Action{1, 6, 3}));
  EXPECT_EQ(askOpponent(opponent, core, 1), (Action{0, -2, 7}));

  // Each answer is logged on its own line as Action(a,b,c), in the order of the calls.
  EXPECT_EQ(log.text(), "Action(1,6,3)\nAction(0,-2,7)\n");
  // One view reaches the opponent for each question.
  EXPECT_EQ(opponent.views.size(), 2u);
}

}  // namespace
