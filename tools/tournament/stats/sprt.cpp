/*
 * Computes the pentanomial SPRT. The regularized pair counts become probabilities, and logExcess
 * fits, for each hypothesis, a distribution with the mean score of its Elo through a root found by
 * bisection. The LLR sums the log ratio of the two fits, and sprt compares it with the bounds
 * derived from alpha and beta.
 */
#include "tools/tournament/stats/sprt.h"

#include <algorithm>
#include <cmath>

namespace {

double scoreOfElo(double elo) {
  // The expected score of an Elo difference: 0 gives 0.5 and 400 gives 10/11, about 0.909.
  return 1 / (1 + std::pow(10.0, -elo / 400));
}

// The x that makes sum p_i a_i / (1 + x a_i) zero, where the offsets a_i
// have both signs: the function falls from +inf to -inf between its poles
// at -1/max(a) and -1/min(a), so halving the interval finds it.
double secularRoot(const std::array<double, 5>& probabilities,
                   const std::array<double, 5>& offsets) {
  double lowest = offsets[0];
  double highest = offsets[0];
  for (const double a : offsets) {
    lowest = std::min(lowest, a);
    highest = std::max(highest, a);
  }
  // The 1e−9 keeps the interval just inside the poles; with score 0.5 the offsets run from −0.5 to
  // 0.5 and the interval is nearly (−2, 2).
  double left = -1 / highest + 1e-9;
  double right = -1 / lowest - 1e-9;
  for (int step = 0; step < 200; ++step) {
    const double middle = (left + right) / 2;
    if (middle == left || middle == right) break;
    // The sum falls as x grows, so a positive sum at the middle moves the left end up to it.
    double sum = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      sum += probabilities[i] * offsets[i] / (1 + middle * offsets[i]);
    }
    (sum > 0 ? left : right) = middle;
  }
  return (left + right) / 2;
}

// log of the factor p_i / q_i by which each observed probability p_i
// exceeds that of the closest distribution q with mean `score`.
std::array<double, 5> logExcess(const std::array<double, 5>& probabilities, double score) {
  std::array<double, 5> offsets{};
  // Cell i is a pair score of i points out of 4, so its offset from the hypothesis score is i/4 −
  // score.
  for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] = static_cast<double>(i) / 4 - score;
  const double x = secularRoot(probabilities, offsets);
  std::array<double, 5> excess{};
  // With q_i = p_i / (1 + x a_i), log(p_i / q_i) is log1p(x a_i).
  for (std::size_t i = 0; i < excess.size(); ++i) excess[i] = std::log1p(x * offsets[i]);
  return excess;
}

}  // namespace

std::string sprtBoundsProblem(const SprtBounds& bounds) {
  const auto within = [](double value, double low, double high) {
    return value >= low && value <= high;
  };
  if (!within(bounds.elo0, -1000, 1000) || !within(bounds.elo1, -1000, 1000)) {
    return "the Elo bounds must lie within -1000 and 1000";
  }
  if (!(bounds.elo0 < bounds.elo1)) return "elo0 must be below elo1";
  if (!(bounds.alpha > 0) || !(bounds.beta > 0) || !(bounds.alpha + bounds.beta < 1)) {
    return "alpha and beta must be above 0 and add up to less than 1";
  }
  return {};
}

double logLikelihoodRatio(const Pentanomial& pentanomial, double elo0, double elo1) {
  const std::array<double, 5> counts = regularized(pentanomial);
  double pairs = 0;
  // pairs is the regularized total: counts {0, 3, 5, 2, 0} give 10.002.
  for (const double count : counts) pairs += count;
  std::array<double, 5> probabilities{};
  for (std::size_t i = 0; i < counts.size(); ++i) probabilities[i] = counts[i] / pairs;
  const std::array<double, 5> excess0 = logExcess(probabilities, scoreOfElo(elo0));
  const std::array<double, 5> excess1 = logExcess(probabilities, scoreOfElo(elo1));
  double perPair = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    perPair += probabilities[i] * (excess0[i] - excess1[i]);
  }
  // excess0 − excess1 is log(q1/q0), so a positive LLR favors H1.
  return pairs * perPair;
}

SprtOutcome sprt(const Pentanomial& pentanomial, const SprtBounds& bounds) {
  SprtOutcome outcome;
  outcome.llr = logLikelihoodRatio(pentanomial, bounds.elo0, bounds.elo1);
  outcome.lower = std::log(bounds.beta / (1 - bounds.alpha));
  outcome.upper = std::log((1 - bounds.beta) / bounds.alpha);
  // alpha + beta < 1 makes lower negative and upper positive, so the two tests never both hold;
  // alpha = beta = 0.05 gives about ±2.94.
  if (outcome.llr <= outcome.lower) {
    outcome.decision = SprtDecision::h0;
  } else if (outcome.llr >= outcome.upper) {
    outcome.decision = SprtDecision::h1;
  }
  return outcome;
}

// keepGoing, and any value outside the three named ones, falls through to "continue".
std::string_view decisionName(SprtDecision decision) {
  switch (decision) {
    case SprtDecision::h0:
      return "H0";
    case SprtDecision::h1:
      return "H1";
    case SprtDecision::keepGoing:
      break;
  }
  return "continue";
}
