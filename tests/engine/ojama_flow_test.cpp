// Points and ojama as whole turns resolve them: drop bonus, all-clear bonus,
// cancelling across both players and the commit at the end of a turn.
#include <gtest/gtest.h>

#include "engine/game_core.h"
#include "engine/turn.h"
#include "tests/support/core_helpers.h"
#include "tests/support/field_rows.h"

namespace {

constexpr Action kPass{0, 3, 0};

void play(GameCore& core, Action first, Action second) {
  core.actions = {first, second};
  resolveTurn(core);
}

int32_t ojamaCells(const Field& field) {
  int32_t count = 0;
  for (int32_t code : field) count += code == kOjama;
  return count;
}

struct Counters {
  PlayerStatus status;
  int32_t chainCount, score, carry, pending, incoming;
};

void expectCounters(const GameCore& core, int32_t p, Counters expected) {
  SCOPED_TRACE(testing::Message() << "player index " << p);
  EXPECT_EQ(core.status[p], expected.status);
  EXPECT_EQ(core.chainCount[p], expected.chainCount);
  EXPECT_EQ(core.score[p], expected.score);
  EXPECT_EQ(core.scoreCarry[p], expected.carry);
  EXPECT_EQ(core.pendingOjama[p], expected.pending);
  EXPECT_EQ(core.incomingOjama[p], expected.incoming);
}

// A placement that starts a two-link chain: 10 + 40 + 500 points, 7 ojama of
// which 3 cancel the player's pending ones and 4 reach the opponent.
TEST(OjamaFlow, TwoLinkChainFromPlacementToCommit) {
  GameCore core;
  setNextTable(core, tableOf({{2, 4}, {1, 3}, {1, 2}}, {3, 3}));
  core.turn = 1;
  core.histories[0] = {{1, 2, 0}};  // the previous Action placed a pair
  core.histories[1] = {kPass};
  core.fields[0] = fieldFromRows({
      ".2....",
      ".2....",
      "123...",
      "1122..",
  });
  core.pendingOjama[0] = 3;

  // Axis in row 3: drop bonus 10; the group of 4 starts a chain, nothing falls.
  play(core, {1, 1, 0}, kPass);
  expectCounters(core, 0, {PlayerStatus::Chaining, 0, 10, 10, 3, 0});
  EXPECT_EQ(rowsOf(core.fields[0]), rowsOf({"32....", "12....", "123...", "1122.."}));

  // Link 1: 40 points, multiplier 0 taken as 1; the fall forms a group of 5.
  play(core, {1, 5, 2}, kPass);
  expectCounters(core, 0, {PlayerStatus::Chaining, 1, 50, 50, 3, 0});
  EXPECT_EQ(rowsOf(core.fields[0]), rowsOf({".2....", ".23...", "3222.."}));

  // Link 2: 50 x (8 + 2) = 500; 7 ojama, 3 cancel, 4 are sent and the chain ends.
  play(core, {1, 4, 1}, kPass);
  expectCounters(core, 0, {PlayerStatus::Ready, 0, 550, 60, 0, 0});
  expectCounters(core, 1, {PlayerStatus::Ready, 0, 0, 0, 4, 0});
  EXPECT_EQ(rowsOf(core.fields[0]), rowsOf({"3.3..."}));

  // After the chain no drop bonus; player 2 places its first pair after
  // three passes (entry 0) and receives the 4 ojama.
  play(core, {1, 6, 0}, {1, 6, 0});
  expectCounters(core, 0, {PlayerStatus::Ready, 0, 550, 60, 0, 0});
  expectCounters(core, 1, {PlayerStatus::Ready, 0, 0, 0, 0, 0});
  EXPECT_EQ(rowsOf(core.fields[0]), rowsOf({".....2", "3.3..1"}));
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({".....4", "xxxx.2"}));
  EXPECT_EQ(core.ojamaCursor[1], 4);

  // Chain turns are recorded with flag 0 and the driver's column and rotation.
  EXPECT_EQ(core.histories[0], (History{{1, 2, 0}, {1, 1, 0}, {0, 5, 2}, {0, 4, 1}, {1, 6, 0}}));
  EXPECT_EQ(core.histories[1], (History{kPass, kPass, kPass, kPass, {1, 6, 0}}));
  EXPECT_EQ(core.turn, 5);
  EXPECT_EQ(core.actions[0], kUnsetAction);
  EXPECT_EQ(core.actions[1], kUnsetAction);
}

TEST(OjamaFlow, DropBonusCountsFromRowThirteen) {
  Field twoHigh = fieldFromRows({"x.....", "x....."});
  Field twelveHigh{};
  stackOjama(twelveHigh, 1, 12);
  struct Case {
    const char* name;
    History before;
    Field field;
    Action action;
    int32_t bonus;
  } cases[] = {
      {"first placement of the match", {}, Field{}, {1, 1, 0}, 12},
      {"axis in row 3 after a placement", {{1, 4, 0}}, twoHigh, {1, 1, 0}, 10},
      {"after a pass", {{1, 4, 0}, kPass}, twoHigh, {1, 1, 0}, 0},
      {"axis in row 13", {{1, 4, 0}}, twelveHigh, {1, 1, 0}, 0},
      {"axis lost outside the grid", {{1, 4, 0}}, Field{}, {1, 7, 3}, 14},
      {"axis lost above a full column", {{1, 4, 0}}, twelveHigh, {1, 1, 2}, 14},
      {"axis lost after a pass", {kPass}, Field{}, {1, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    setNextTable(core, tableOf({}, {1, 2}));
    core.histories[0] = c.before;
    core.histories[1] = History(c.before.size(), kPass);
    core.fields[0] = c.field;
    play(core, c.action, kPass);
    expectCounters(core, 0, {PlayerStatus::Ready, 0, c.bonus, c.bonus, 0, 0});
    EXPECT_EQ(core.score[1], 0);
  }
}

TEST(OjamaFlow, AllClearBonusSendsNothingUntilTheNextVanish) {
  GameCore core;
  setNextTable(core, tableOf({{1, 1}, {2, 2}}));
  core.fields[0] = fieldFromRows({"1.....", "1....."});
  core.pendingOjama[0] = 2;

  play(core, {1, 1, 0}, kPass);  // drop bonus 12 - 2 = 10
  play(core, kPass, kPass);      // 40 points, the field is empty, then 2 ojama fall
  expectCounters(core, 0, {PlayerStatus::Ready, 0, 2150, 2150, 0, 0});
  expectCounters(core, 1, {PlayerStatus::Ready, 0, 0, 0, 0, 0});
  EXPECT_EQ(rowsOf(core.fields[0]), rowsOf({"xx...."}));

  core.fields[0] = fieldFromRows({"2.....", "2....3"});
  play(core, {1, 1, 0}, kPass);  // no drop bonus after a chain
  play(core, kPass, kPass);      // 2150 + 40 = 31 x 70 + 20
  expectCounters(core, 0, {PlayerStatus::Ready, 0, 2190, 20, 0, 0});
  expectCounters(core, 1, {PlayerStatus::Ready, 0, 0, 0, 31, 0});
}

// Player index 0 is chaining with a group of 4 in column 1 whose 40 points
// make 5 ojama; player index 1 places pairs {3, 4} in column 1.
class SentOjamaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setNextTable(core, tableOf({}, {3, 4}));
    core.status[0] = PlayerStatus::Chaining;
    core.scoreCarry[0] = 70 * 5 - 40;
  }

  GameCore core;
};

TEST_F(SentOjamaTest, FallsOnAPlacingOpponentOnlyAfterTheChainEndedAndTheTurnIsOver) {
  core.fields[0] = fieldFromRows({"1.....", "1.....", "1.....", "1....2"});
  play(core, kPass, {1, 1, 0});
  expectCounters(core, 1, {PlayerStatus::Ready, 0, 12, 12, 5, 0});
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"4.....", "3....."}));

  play(core, kPass, {1, 1, 0});
  EXPECT_EQ(core.pendingOjama[1], 0);
  EXPECT_EQ(rowsOf(core.fields[1]), rowsOf({"x.....", "4.....", "3.....", "4.....", "3xxxx."}));
}

TEST_F(SentOjamaTest, StaysIncomingWhileTheSendersChainGoesOn) {
  core.fields[0] = fieldFromRows({"2.....", "1.....", "1.....", "1.....", "12....", "22...3"});
  play(core, kPass, {1, 1, 0});
  EXPECT_EQ(core.status[0], PlayerStatus::Chaining);
  EXPECT_EQ(core.incomingOjama[1], 5);
  EXPECT_EQ(core.pendingOjama[1], 0);

  // Link 2: 40 x 8 = 320 more points, 4 more ojama; the chain ends.
  play(core, kPass, {1, 1, 0});
  EXPECT_EQ(core.status[0], PlayerStatus::Ready);
  EXPECT_EQ(core.incomingOjama[1], 0);
  EXPECT_EQ(core.pendingOjama[1], 9);
  EXPECT_EQ(ojamaCells(core.fields[1]), 0);
}

// Both players chain in the same turn; each link scores 40 and the carry
// before it decides how many ojama it makes.
TEST(OjamaFlow, BothChainingInOneTurnCancelInPlayerOrder) {
  const Field lastLink = fieldFromRows({"1.....", "1.....", "1.....", "1....2"});
  const Field linkBeforeAnother =
      fieldFromRows({"2.....", "1.....", "1.....", "1.....", "12....", "22...3"});
  struct Side {
    int32_t made;
    bool chainGoesOn;
  };
  struct Case {
    const char* name;
    Side first, second;
    int32_t pending0, incoming0, pending1, incoming1;
  } cases[] = {
      {"index 1 cancels what index 0 sent this turn", {5, false}, {3, false}, 0, 0, 2, 0},
      {"index 0 made its ojama before index 1 sent", {3, false}, {5, false}, 2, 0, 0, 0},
      {"rest stays incoming while index 0 chains on", {5, true}, {3, false}, 0, 0, 0, 2},
      {"rest stays incoming while index 1 chains on", {3, false}, {5, true}, 0, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameCore core;
    const Side sides[] = {c.first, c.second};
    for (int32_t p = 0; p < 2; ++p) {
      core.status[p] = PlayerStatus::Chaining;
      core.fields[p] = sides[p].chainGoesOn ? linkBeforeAnother : lastLink;
      core.scoreCarry[p] = 70 * sides[p].made - 40;
    }
    play(core, kPass, kPass);
    EXPECT_EQ(core.pendingOjama[0], c.pending0);
    EXPECT_EQ(core.incomingOjama[0], c.incoming0);
    EXPECT_EQ(core.pendingOjama[1], c.pending1);
    EXPECT_EQ(core.incomingOjama[1], c.incoming1);
    // Chains that ended dropped their own pending ojama (none) before the commit.
    EXPECT_EQ(ojamaCells(core.fields[0]), 0);
    EXPECT_EQ(ojamaCells(core.fields[1]), 0);
  }
}

}  // namespace
