/*
 * Turns a pentanomial into a mean score per game, its standard error, an Elo difference with a 95%
 * half-width, and the normal likelihood of superiority.
 */
#include "tools/tournament/stats/elo_estimate.h"

#include <algorithm>
#include <cmath>

namespace {

// The 97.5% quantile of the standard normal distribution.
constexpr double kNormalQuantile975 = 1.959963984540054;

double normalCdf(double x) {
  return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

}  // namespace

// Score 0.75 gives -400 log10(1/3), about +190.8; 0.5 gives 0; 0 or 1 makes the logarithm
// infinite.
double eloOfScore(double score) {
  return -400 * std::log10(1 / score - 1);
}

EloEstimate estimateElo(const Pentanomial& pentanomial) {
  const std::array<double, 5> counts = regularized(pentanomial);
  double pairs = 0;
  double scoreSum = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    pairs += counts[i];
    // Cell i holds pairs scoring i/4 per game, from 0 for two losses to 1 for two wins.
    scoreSum += counts[i] * static_cast<double>(i) / 4;
  }
  const double score = scoreSum / pairs;
  double spread = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const double deviation = static_cast<double>(i) / 4 - score;
    spread += counts[i] * deviation * deviation;
  }
  // The spread over pairs is the variance of one pair's score, and dividing by pairs again gives
  // the variance of the mean.
  const double standardError = std::sqrt(spread / pairs / pairs);
  // Clamping keeps the interval ends finite when score plus or minus the margin leaves (0, 1).
  const auto clampedElo = [](double s) { return eloOfScore(std::clamp(s, 1e-3, 1 - 1e-3)); };
  EloEstimate estimate;
  estimate.elo = clampedElo(score);
  // Half the distance between the Elo values of the interval ends; not symmetric around elo, as
  // the logistic curve bends.
  estimate.error95 = (clampedElo(score + kNormalQuantile975 * standardError) -
                      clampedElo(score - kNormalQuantile975 * standardError)) /
                     2;
  estimate.los = normalCdf((score - 0.5) / standardError);
  return estimate;
}
