#pragma once

#include <string>
#include <string_view>

#include "tools/tournament/stats/pentanomial.h"

// The sequential probability ratio test of H0 "the first opponent is elo0
// stronger" against H1 "it is elo1 stronger", in logistic Elo.
struct SprtBounds {
  double elo0 = 0;
  double elo1 = 0;
  double alpha = 0.05;  // the chance of accepting H1 when H0 holds
  double beta = 0.05;   // the chance of accepting H0 when H1 holds
};

enum class SprtDecision { h0, h1, keepGoing };

struct SprtOutcome {
  double llr = 0;
  double lower = 0;  // log(beta / (1 - alpha))
  double upper = 0;  // log((1 - beta) / alpha)
  SprtDecision decision = SprtDecision::keepGoing;
};

// Why the bounds make no test (elo0 not below elo1, an Elo beyond +-1000, or
// alpha and beta not positive with a sum below 1); empty when they do.
std::string sprtBoundsProblem(const SprtBounds& bounds);

// The generalized log-likelihood ratio of the regularized pair scores: for
// each hypothesis the distribution closest to the observed one whose mean
// score is that of its Elo, and the observed log-likelihood of the one over
// the other, times the number of pairs.
double logLikelihoodRatio(const Pentanomial& pentanomial, double elo0, double elo1);

// H0 at or below the lower bound, H1 at or above the upper one.
SprtOutcome sprt(const Pentanomial& pentanomial, const SprtBounds& bounds);

// "H0", "H1" or "continue".
std::string_view decisionName(SprtDecision decision);
