#pragma once

#include "tools/tournament/stats/pentanomial.h"

// The logistic Elo difference that the mean score of the pairs stands for.
struct EloEstimate {
  double elo = 0;
  double error95 = 0;  // half the width of the 95% interval
  double los = 0;      // the likelihood of superiority, from 0 to 1
};

// From the regularized counts: the mean score per game, its standard error
// from the spread of the pair scores (the variance of a pair's mean score
// over the number of pairs), the 95% interval of the score mapped to Elo
// with the score held within [0.001, 0.999], and the normal probability
// that the true score is above one half.
EloEstimate estimateElo(const Pentanomial& pentanomial);

// -400 log10(1/score - 1).
double eloOfScore(double score);
