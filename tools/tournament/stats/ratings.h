#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/tournament/stats/cross_table.h"

// Ratings of every opponent in logistic Elo, fitted to all games at once:
// opponent i scores against j with 1 / (1 + 10^((r_j - r_i) / 400)), a draw
// is half a point, and the ratings are those that make the games most
// likely, with the anchor held at 0. So that an opponent that won or lost
// every game still gets a finite rating, each pairing that met counts one
// draw more than it played; over many games this changes little. The 95%
// interval of each rating comes from the inverse of the observed
// information (the negative Hessian of the log-likelihood) at the fit, and
// so is relative to the anchor.
struct Rating {
  std::string name;
  // None for an opponent that no chain of games links to the anchor.
  std::optional<double> elo;
  std::optional<double> error95;
};

// In the order of table.opponents; `anchor` indexes them.
std::vector<Rating> rateOpponents(const CrossTable& table, std::size_t anchor);
