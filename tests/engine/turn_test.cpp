// The player step and the turn around it: statuses, game over and the
// History.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_core.h"
#include "engine/turn.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"
#include "tests/support/log_capture.h"

namespace {

// Flag 0 means pass; column 3 and rotation 0 are recorded as they stand.
constexpr Action kPass{0, 3, 0};

// Resolves one turn with both players' Actions set together.
void play(GameCore& core, Action first, Action second) {
  core.actions = {first, second};
  resolveTurn(core);
}

TEST(ResolveTurn, RefusesWhileAnActionIsUnsetAndNamesTheFirstSuchPlayer) {
  struct Case {
    Action first, second;
    const char* log;
  } cases[] = {
      {kUnsetAction, {1, 1, 0}, "actionがセットされていない :player1\n"},
      {{1, 1, 0}, kUnsetAction, "actionがセットされていない :player2\n"},
      {kUnsetAction, kUnsetAction, "actionがセットされていない :player1\n"},
      {{-1, 4, 2}, kPass, "actionがセットされていない :player1\n"},
  };
  // A flag of -1 counts as unset whatever the column; when both players are unset, only player 1
  // is named, and the core, actions included, stays as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    GameCore core;
    core.fields[0] = fieldFromRows({"12....", "21...."});
    core.histories = {History{{1, 1, 0}}, History{kPass}};
    core.turn = 1;
    core.pendingOjama[0] = 2;
    core.actions = {c.first, c.second};
    const std::string before = describeCore(core);
    LogCapture log;
    resolveTurn(core);
    EXPECT_EQ(log.text(), c.log);
    EXPECT_EQ(describeCore(core), before);
  }
}

// Even with the death cell covered and ojama pending. Any flag but 1 passes.
TEST(ResolveTurn, APassChangesOnlyTheHistory) {
  // With column 3 stacked to row 12 and 5 ojama pending, a pass neither loses nor drops ojama; the
  // turn counter still advances from 1 to 2.
  for (int32_t flag : {0, 2}) {
    SCOPED_TRACE(flag);
    GameCore core;
    stackOjama(core.fields[0], 3, 12);
    core.pendingOjama[0] = 5;
    core.score[0] = 30;
    core.scoreCarry[0] = 30;
    core.histories = {History{{1, 2, 0}}, History{{1, 2, 0}}};
    core.turn = 1;
    GameCore expected = core;
    expected.histories[0].push_back({flag, 4, 1});
    expected.histories[1].push_back(kPass);
    expected.turn = 2;

    play(core, {flag, 4, 1}, kPass);

    EXPECT_EQ(describeCore(core), describeCore(expected));
  }
}

// Each player draws from the table separately: player 1's pass leaves its first placement on pair
// {1, 2}, while player 2 has placed {1, 2} and then {3, 4}.
TEST(ResolveTurn, PassesDoNotAdvanceThePairSequence) {
  GameCore core;
  setNextTable(core, tableOf({{1, 2}, {3, 4}}, {2, 2}));
  play(core, {0, 4, 1}, {1, 1, 0});
  play(core, {1, 1, 0}, {1, 2, 0});
  EXPECT_EQ(rowsOf(core.fields[0]), rowsOf({"2.....", "1....."}));
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"24....", "13...."}));
  EXPECT_EQ(core.histories[0], (History{{0, 4, 1}, {1, 1, 0}}));
  EXPECT_EQ(core.histories[1], (History{{1, 1, 0}, {1, 2, 0}}));
  EXPECT_EQ(core.turn, 2);
}

// Only column 3, row 12 decides: height 10 plus a pair fills it, a pair in column 4 reaching row
// 13 does not, and 3 falling ojama land one in each of columns 1 to 3, covering (3,12) over the
// height-11 stack.
TEST(ResolveTurn, ThePlacingTurnDecidesTheStatus) {
  struct Case {
    const char* name;
    int32_t column3Height;
    int32_t column4Height;
    int32_t pending;
    Action action;
    PlayerStatus expected;
  } cases[] = {
      {"pair fills the death cell", 10, 0, 0, {1, 3, 0}, PlayerStatus::Lost},
      {"pair in column 4 reaches row 13", 0, 11, 0, {1, 4, 0}, PlayerStatus::Ready},
      {"pending ojama cover the death cell", 11, 0, 3, {1, 6, 0}, PlayerStatus::Lost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    setNextTable(core, tableOf({}, {1, 1}));
    stackOjama(core.fields[0], 3, c.column3Height);
    stackOjama(core.fields[0], 4, c.column4Height);
    core.pendingOjama[0] = c.pending;

    play(core, c.action, kPass);

    EXPECT_EQ(core.status[0], c.expected);
    EXPECT_EQ(core.status[1], PlayerStatus::Ready);
  }
}

// Player index 0 ends a chain and 3 pending ojama fall, the third of them on
// the death cell. That makes it Ready, not Lost; its next placement decides.
TEST(ResolveTurn, DeathCellCoveredAtTheEndOfAChain) {
  struct Case {
    const char* name;
    Action next;
    PlayerStatus expected;
  } cases[] = {
      {"placement without group loses", {1, 1, 0}, PlayerStatus::Lost},
      {"placement forming a group goes on", {1, 5, 0}, PlayerStatus::Chaining},
      {"pass goes on", {0, 1, 0}, PlayerStatus::Ready},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    setNextTable(core, tableOf({}, {2, 2}));
    core.fields[0] = fieldFromRows({"1.x...", "1.x...", "1.x.2.", "1.x.2."});
    stackOjama(core.fields[0], 3, 11);
    core.status[0] = PlayerStatus::Chaining;
    core.pendingOjama[0] = 3;

    // The four 1s in column 1 clear, ending the chain, and the pending ojama fall.
    play(core, kPass, kPass);
    EXPECT_EQ(core.status[0], PlayerStatus::Ready);
    EXPECT_EQ(core.chainCount[0], 0);
    EXPECT_EQ(getCell(core.fields[0], 3, 12), kOjama);
    // The bottom row shows ojama in columns 1 and 2 where the 1s were; the third sits on (3,12).
    EXPECT_EQ(rowsOf(core.fields[0]).substr(7 * 12), "xxx.2.\n");

    // Table pair {2, 2} in column 5 meets the two 2s there to make four, so it chains; placing it
    // in column 1 makes no group and loses.
    play(core, c.next, kPass);
    EXPECT_EQ(core.status[0], c.expected);
  }
}

// Both players fill (3,12) in the same turn.
TEST(ResolveTurn, BothPlayersCanLoseInTheSameTurn) {
  GameCore core;
  setNextTable(core, tableOf({}, {1, 2}));
  for (Field& field : core.fields) stackOjama(field, 3, 10);
  play(core, {1, 3, 0}, {1, 3, 0});
  EXPECT_EQ(core.status[0], PlayerStatus::Lost);
  EXPECT_EQ(core.status[1], PlayerStatus::Lost);
}

}  // namespace
