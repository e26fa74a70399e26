/*
 * Checks pendingChainSteps and eraseVanishingGroups on fields written as text rows.
 * pendingChainSteps counts the steps that would still resolve. The field settles under gravity
 * before groups are counted, so a split column can still make one step and a floating row may make
 * none. eraseVanishingGroups empties one step's groups together with the ojama next to them and
 * returns the number of coloured cells erased. It leaves the cells above where they are, without
 * letting them fall.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "local/field_simulation.h"
#include "tests/engine/field_rows.h"

namespace {

TEST(PendingChainSteps, CountsTheStepsStillToCome) {
  // Row 13 is the first string when thirteen rows are given, so "four in the hidden row only"
  // expects 0.
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> rows;
    int32_t steps;
  } cases[] = {
      {"empty field", {}, 0},
      {"three of a colour", {"111..."}, 0},
      {"four in the hidden row only",
       {"1111..", "234234", "342342", "234234", "342342", "234234", "342342", "234234", "342342",
        "234234", "342342", "234234", "342342"},
       0},
      {"one group", {"x.....", "1.....", "1.....", "11...."}, 1},
      {"two colours vanishing together", {"1.2...", "1.2...", "1122.."}, 1},
      {"second group forms once the first has gone", {"1.....", "2.....", "21....", "2211.."}, 2},
      {"three steps", {"1.....", "2.....", "2133..", "221133"}, 3},
      {"waiting for gravity", {"1.....", "1.....", "......", "1.....", "1....."}, 1},
      {"a floating row that gravity breaks up", {"1111..", "2....."}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Field field = fieldFromRows(c.rows);
    // A field without a group gives 0 steps.
    EXPECT_EQ(pendingChainSteps(field), c.steps);
  }
}

TEST(PendingChainSteps, LeavesTheGivenFieldAlone) {
  const Field field = fieldFromRows({"1.....", "1.....", "11...."});
  const Field before = field;
  // The count is taken from a const field and its rows are compared with a copy taken beforehand.
  pendingChainSteps(field);
  EXPECT_EQ(rowsOf(field), rowsOf(before));
}

TEST(EraseVanishingGroups, EmptiesTheGroupAndTheOjamaBesideItOnly) {
  Field field = fieldFromRows({
      "x.....",  // two cells above the group: stays
      "2.....",
      "1x....",  // beside the group: goes
      "1.....",
      "11x...",  // beside the group: goes
  });
  // Only the four coloured cells are counted. The two ojama beside them are emptied but not
  // counted, and the ojama and the 2 above stay in place because no gravity is applied.
  EXPECT_EQ(eraseVanishingGroups(field), 4);
  EXPECT_EQ(rowsOf(field), rowsOf({"x.....", "2.....", "......", "......", "......"}));
}

TEST(EraseVanishingGroups, ErasesEveryGroupOfTheStepAndAddsTheirSizes) {
  Field field = fieldFromRows({"2....1", "2....1", "22..11"});
  // Both groups of four vanish in one step, and their sizes add up to 8.
  EXPECT_EQ(eraseVanishingGroups(field), 8);
  EXPECT_EQ(rowsOf(field), rowsOf({"......", "......", "......"}));
}

}  // namespace
