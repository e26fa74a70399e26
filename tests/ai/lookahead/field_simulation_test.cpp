// The chain steps left in a field, counted on the bit grid by each build of
// the search, against the count with the engine's own gravity and erasure
// (oracleChainSteps).
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string_view>
#include <vector>

#include "ai/bits/search_path.h"
#include "ai/lookahead/old_ai_search.h"
#include "tests/support/field_rows.h"
#include "tests/support/old_ai_oracle.h"
#include "tests/support/view_generator.h"

namespace {

// The crowded grids come from a std::mt19937 seeded with this, so they are the same on every run;
// the same seed also goes to the match and scrambled view generators.
constexpr uint32_t kCorpusSeed = 20240;
constexpr int32_t kViewsPerPhase = 4;
constexpr int32_t kTurnsBetweenViews = 3;
constexpr int32_t kScrambledViews = 200;
// Number of random crowded grids; the corpus adds two fields, own and enemy, for each sampled
// match view and each scrambled view.
constexpr int32_t kCrowdedFields = 3000;

// Each test forces one search path after another, so the fixture puts back the path that was in
// effect before the test, and later tests in the same process do not inherit the last forced one.
class PendingChainSteps : public testing::Test {
 protected:
  void TearDown() override { forceSearchPath(chosen_); }

  // The paths this processor runs: the fast one only where it has AVX2, BMI2 and POPCNT.
  static std::vector<SearchPath> paths() {
    if (processorRunsFastSearch()) return {SearchPath::Portable, SearchPath::Fast};
    return {SearchPath::Portable};
  }

  static const char* nameOf(SearchPath path) {
    return path == SearchPath::Fast ? "fast path" : "portable path";
  }

 private:
  // Read when the fixture is built, before the test body forces any path, so TearDown restores the
  // path chosen before the test.
  SearchPath chosen_ = searchPath();
};

TEST_F(PendingChainSteps, CountsTheStepsStillToCome) {
  // steps is what both the engine oracle and pendingChainSteps must return; zero covers an empty
  // field, a group of three, and a four-group that lies only in the hidden row.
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
      {"ojama beside the group goes with it",
       {"3.....", "3.....", "3.....", "x.....", "1.....", "13....", "11...."},
       2},
      {"ojama one cell further stays",
       {"3.....", "3.....", "3.....", "x.....", "2.....", "13....", "14....", "11...."},
       1},
      {"eighteen steps, the hidden row falling in",
       {"113...", "133..4", "324.13", "423142", "423142", "414421", "122434", "124234", "413241",
        "314241", "443312", "342413", "342424"},
       18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Field field = fieldFromRows(c.rows);
    // A wrong number in the table stops the case here, so the search paths are only ever compared
    // against a count the engine agrees with.
    ASSERT_EQ(oracleChainSteps(field), c.steps) << "the engine counts otherwise";
    for (const SearchPath path : paths()) {
      // Each path that paths() lists must be accepted; if one is refused, the count below would
      // run on whatever path was already set.
      ASSERT_TRUE(forceSearchPath(path));
      EXPECT_EQ(pendingChainSteps(field), c.steps) << nameOf(path);
    }
  }
}

// Grids denser in groups than any match: two or three colours, ojama, gaps
// under cells and a filled row 13.
std::vector<Field> crowdedFields(uint32_t seed, int32_t count) {
  // A fixed seed gives the same sequence of grids, so the field index printed by the agreement
  // test names the same grid on a rerun.
  std::mt19937 rng(seed);
  std::vector<Field> fields;
  for (int32_t i = 0; i < count; ++i) {
    // Either 2 or 3 colours; with so few colours, neighbours often match and groups are common.
    const uint32_t colours = 2 + rng() % 2u;
    Field field{};
    for (int32_t column = 1; column <= kColumns; ++column) {
      // Height is in 0..kRows inclusive, so a column can reach the top row, which topRowFilled
      // then detects.
      const auto height = static_cast<int32_t>(rng() % (kRows + 1));
      for (int32_t row = 1; row <= height; ++row) {
        // roll is 0..11: 0 or 1 (2 in 12) makes ojama, 2 (1 in 12) leaves a gap under whatever is
        // stacked above, and anything else keeps the colour.
        const uint32_t roll = rng() % 12u;
        // The colour is drawn even when the roll overrides it, so every cell takes exactly two
        // numbers from rng. With colours 3 this gives 1..3.
        int32_t code = static_cast<int32_t>(rng() % colours) + 1;
        if (roll < 2) code = kOjama;
        if (roll == 2) code = kEmpty;
        field[cellIndex(column, row)] = code;
      }
    }
    fields.push_back(field);
  }
  return fields;
}

// Crowded grids come first, then each sampled view's own and enemy fields, then each scrambled
// view's; the index in a failure message counts through the fields in this order.
std::vector<Field> corpusFields() {
  std::vector<Field> fields = crowdedFields(kCorpusSeed, kCrowdedFields);
  for (const SampledView& sampled :
       sampleMatchViews(kCorpusSeed, kViewsPerPhase, kTurnsBetweenViews)) {
    fields.push_back(sampled.view.ownField);
    fields.push_back(sampled.view.enemyField);
  }
  for (const AIView& view : scrambledViews(kCorpusSeed, kScrambledViews)) {
    fields.push_back(view.ownField);
    fields.push_back(view.enemyField);
  }
  return fields;
}

// Looks for ojama anywhere in the field, not only inside the group that erases.
bool holdsOjama(const Field& field) {
  return std::find(field.begin(), field.end(), kOjama) != field.end();
}

// True when any column has a cell in row kRows.
bool topRowFilled(const Field& field) {
  for (int32_t column = 1; column <= kColumns; ++column) {
    if (field[cellIndex(column, kRows)] != kEmpty) return true;
  }
  return false;
}

// The oracle count is taken again for each path, and the printed rows let a failing grid be
// rebuilt. Coverage is gathered only from fields that do erase something.
TEST_F(PendingChainSteps, AgreesWithTheEngineOnMatchesScrambledAndCrowdedFields) {
  const std::vector<Field> fields = corpusFields();
  int32_t longest = 0;
  bool ojamaInAChain = false;
  bool topRowInAChain = false;
  for (const SearchPath path : paths()) {
    ASSERT_TRUE(forceSearchPath(path));
    for (size_t i = 0; i < fields.size(); ++i) {
      const int32_t expected = oracleChainSteps(fields[i]);
      ASSERT_EQ(pendingChainSteps(fields[i]), expected) << nameOf(path) << ", field " << i << ":\n"
                                                        << rowsOf(fields[i]);
      longest = std::max(longest, expected);
      // Fields with no chain are skipped, so ojama or a full top row on a quiet field does not
      // count as coverage.
      if (expected == 0) continue;
      ojamaInAChain = ojamaInAChain || holdsOjama(fields[i]);
      topRowInAChain = topRowInAChain || topRowFilled(fields[i]);
    }
  }
  // The corpus reaches what the count must get right.
  EXPECT_GE(longest, 4);
  // The corpus must include a chain on a field that holds ojama and a chain on a field whose top
  // row is occupied; either failing means the corpus no longer covers that case.
  EXPECT_TRUE(ojamaInAChain);
  EXPECT_TRUE(topRowInAChain);
}

}  // namespace
