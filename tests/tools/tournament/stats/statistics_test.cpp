#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tournament/stats/elo_estimate.h"
#include "tools/tournament/stats/pentanomial.h"
#include "tools/tournament/stats/sprt.h"

namespace {

// The expected numbers come from reference_values.py in this folder, which
// works them out from the formulas alone (the pair scores 0, 1/4, ..., 1,
// empty cells as a thousandth of a pair). The even match can be checked by
// hand: mean 1/2, pair variance (2*10*1/16 + 2*25*1/64) / 100 = 0.08125,
// standard error sqrt(0.08125 / 100) = 0.028504, and the upper end of the
// interval 0.5 + 1.96 * 0.028504 = 0.555868 is +38.98 Elo.
struct EloCase {
  std::string_view what;
  Pentanomial counts;
  double elo;
  double error95;
  double los;
};

const EloCase kEloCases[] = {
    {"clear winner", {2, 5, 20, 40, 33}, 183.967689845, 42.8160073155, 1.0},
    {"even match", {10, 25, 30, 25, 10}, 0.0, 38.9835400691, 0.5},
    {"all draws", {0, 0, 50, 0, 0}, 0.0, 0.680907633785, 0.5},
    {"empty LL cell", {0, 12, 40, 30, 18}, 96.1875850078, 33.9592535916, 0.999999997716},
    {"clear loser", {30, 60, 80, 25, 5}, -74.9724739251, 24.5491962455, 3.1073716338e-10},
};

TEST(EloEstimate, MatchesTheReferenceValues) {
  for (const EloCase& c : kEloCases) {
    SCOPED_TRACE(c.what);
    const EloEstimate estimate = estimateElo(c.counts);
    EXPECT_NEAR(estimate.elo, c.elo, 1e-8);
    EXPECT_NEAR(estimate.error95, c.error95, 1e-8);
    EXPECT_NEAR(estimate.los, c.los, 1e-12);
  }
}

TEST(EloEstimate, EloOfAScore) {
  EXPECT_DOUBLE_EQ(eloOfScore(0.5), 0);
  EXPECT_NEAR(eloOfScore(10.0 / 11), 400, 1e-9);  // odds of 10 to 1
  EXPECT_NEAR(eloOfScore(1.0 / 11), -400, 1e-9);
}

// The LLRs come from reference_values.py too. The bounds are log(0.05/0.95)
// and log(0.95/0.05) for the default alpha and beta, log(0.2/0.9) and
// log(0.8/0.1) for alpha 0.1 and beta 0.2.
struct SprtCase {
  std::string_view what;
  Pentanomial counts;
  SprtBounds bounds;
  double llr;
  SprtDecision decision;
};

const SprtCase kSprtCases[] = {
    {"clear winner", {2, 5, 20, 40, 33}, {.elo0 = 0, .elo1 = 50}, 12.0834275114, SprtDecision::h1},
    {"clear loser", {30, 60, 80, 25, 5}, {.elo0 = 0, .elo1 = 50}, -25.4218081322, SprtDecision::h0},
    {"clear loser, close bounds",
     {30, 60, 80, 25, 5},
     {.elo0 = 0, .elo1 = 5},
     -2.18034400631,
     SprtDecision::keepGoing},
    {"clear loser, looser alpha and beta",
     {30, 60, 80, 25, 5},
     {.elo0 = 0, .elo1 = 5, .alpha = 0.1, .beta = 0.2},
     -2.18034400631,
     SprtDecision::h0},
    {"even match",
     {10, 25, 30, 25, 10},
     {.elo0 = 0, .elo1 = 5},
     -0.0318560487815,
     SprtDecision::keepGoing},
    {"empty LL cell",
     {0, 12, 40, 30, 18},
     {.elo0 = -10, .elo1 = 10},
     5.75565770876,
     SprtDecision::h1},
    {"all draws",
     {0, 0, 50, 0, 0},
     {.elo0 = 0, .elo1 = 5},
     -0.717605836112,
     SprtDecision::keepGoing},
};

TEST(Sprt, MatchesTheReferenceValuesAndDecides) {
  for (const SprtCase& c : kSprtCases) {
    SCOPED_TRACE(c.what);
    const SprtOutcome outcome = sprt(c.counts, c.bounds);
    EXPECT_NEAR(outcome.llr, c.llr, 1e-8);
    EXPECT_NEAR(outcome.lower, std::log(c.bounds.beta / (1 - c.bounds.alpha)), 1e-12);
    EXPECT_NEAR(outcome.upper, std::log((1 - c.bounds.beta) / c.bounds.alpha), 1e-12);
    EXPECT_EQ(decisionName(outcome.decision), decisionName(c.decision));
  }
}

TEST(Sprt, DefaultBoundsAreSymmetric) {
  const SprtOutcome outcome = sprt({1, 1, 1, 1, 1}, {.elo0 = 0, .elo1 = 5});
  EXPECT_NEAR(outcome.lower, -2.94443897917, 1e-10);
  EXPECT_NEAR(outcome.upper, 2.94443897917, 1e-10);
}

TEST(Sprt, SwappingTheHypothesesNegatesTheRatio) {
  const Pentanomial counts = {3, 14, 41, 29, 13};
  EXPECT_NEAR(logLikelihoodRatio(counts, -5, 15), -logLikelihoodRatio(counts, 15, -5), 1e-9);
}

TEST(Sprt, BoundsThatMakeNoTestAreRefused) {
  const std::pair<SprtBounds, std::string_view> cases[] = {
      {{.elo0 = 0, .elo1 = 5}, ""},
      {{.elo0 = -1000, .elo1 = 1000, .alpha = 0.5, .beta = 0.49}, ""},
      {{.elo0 = 5, .elo1 = 5}, "elo0 must be below elo1"},
      {{.elo0 = 5, .elo1 = 0}, "elo0 must be below elo1"},
      {{.elo0 = 0, .elo1 = 1001}, "within -1000 and 1000"},
      {{.elo0 = std::nan(""), .elo1 = 5}, "within -1000 and 1000"},
      {{.elo0 = 0, .elo1 = 5, .alpha = 0}, "alpha and beta"},
      {{.elo0 = 0, .elo1 = 5, .beta = -0.1}, "alpha and beta"},
      {{.elo0 = 0, .elo1 = 5, .alpha = 0.5, .beta = 0.5}, "alpha and beta"},
  };
  for (const auto& [bounds, problem] : cases) {
    const std::string found = sprtBoundsProblem(bounds);
    if (problem.empty()) {
      EXPECT_EQ(found, "") << bounds.elo0 << " " << bounds.elo1;
    } else {
      EXPECT_NE(found.find(problem), std::string::npos) << found;
    }
  }
}

GameRecord game(std::uint64_t pair, std::string p1, std::string p2, int winner) {
  return {.pair = pair, .p1 = std::move(p1), .p2 = std::move(p2), .winner = winner};
}

TEST(Pentanomial, PairsTheGamesOfEachFileFromTheFirstOpponentsSide) {
  const std::vector<std::vector<GameRecord>> files = {
      {
          game(0, "A", "B", 1), game(0, "B", "A", 1),  // A wins, loses: LW
          game(1, "A", "B", 1), game(1, "B", "A", 2),  // WW
          game(2, "B", "A", 0), game(2, "A", "B", 2),  // DL
          game(3, "A", "B", 0),                        // alone
          game(4, "B", "A", 2),                        // its partner is in the other file
          game(5, "B", "C", 1), game(5, "C", "B", 1),  // without A
          game(6, "A", "B", 0), game(6, "B", "A", 0),  // DD
          game(6, "A", "B", 1), game(6, "B", "A", 0),  // the same pair value again: WD
          game(7, "A", "C", 2), game(7, "C", "A", 1),  // LL against the other opponent
      },
      {
          game(4, "A", "B", 1), game(2, "B", "A", 2),  // not the pair 2 of the first file
      },
  };
  const PairedGames paired = pairGames(files, "A");
  EXPECT_EQ(paired.pentanomial, (Pentanomial{1, 1, 2, 1, 1}));
  EXPECT_EQ(paired.pairs, 6);
  EXPECT_EQ(paired.incomplete, 4);
}

TEST(Pentanomial, EmptyCellsBecomeAThousandthOfAPair) {
  EXPECT_EQ(regularized({0, 3, 0, 1, 0}), (std::array<double, 5>{1e-3, 3, 1e-3, 1, 1e-3}));
}

}  // namespace
