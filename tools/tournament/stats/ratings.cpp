/*
 * Fits ratings in natural units and converts them to Elo at the end. The pairings become meetings
 * with one added draw, and only the opponents linked to the anchor by a chain of meetings take
 * part. Newton's method with step halving maximizes the log-likelihood over all of them except the
 * anchor, which stays at 0. The inverse of the observed information at the fitted ratings gives
 * each 95% interval.
 */
#include "tools/tournament/stats/ratings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

using Matrix = std::vector<std::vector<double>>;

constexpr double kNormalQuantile975 = 1.959963984540054;
constexpr double kEloPerNatural = 400 / std::numbers::ln10;

// A pairing as the fit sees it, its one extra draw included.
struct Meeting {
  std::size_t first;
  std::size_t second;
  double games;
  double firstScore;
};

std::vector<Meeting> meetingsOf(const CrossTable& table) {
  std::vector<Meeting> meetings;
  for (const Pairing& pairing : table.pairings) {
    // Each meeting gets one more game and half a point more: 3 wins and 2 draws give a score of 3
    // + 3/2 = 4.5.
    meetings.push_back(
        {pairing.first, pairing.second, static_cast<double>(pairing.games()) + 1,
         static_cast<double>(pairing.wins) + (static_cast<double>(pairing.draws) + 1) / 2});
  }
  return meetings;
}

std::vector<bool> linkedTo(std::size_t anchor, std::size_t count,
                           const std::vector<Meeting>& meetings) {
  std::vector<bool> linked(count, false);
  linked[anchor] = true;
  // Each pass marks the other end of any meeting that has exactly one marked end, and the loop
  // stops after a pass that marks nothing, so the set reached is closed under meetings.
  for (bool grew = true; grew;) {
    grew = false;
    for (const Meeting& meeting : meetings) {
      if (linked[meeting.first] != linked[meeting.second]) {
        linked[meeting.first] = linked[meeting.second] = true;
        grew = true;
      }
    }
  }
  return linked;
}

// The chance that `first` wins, with the ratings in natural units.
double winChance(const std::vector<double>& strength, const Meeting& meeting) {
  return 1 / (1 + std::exp(strength[meeting.second] - strength[meeting.first]));
}

double logLikelihood(const std::vector<double>& strength, const std::vector<Meeting>& meetings) {
  double sum = 0;
  for (const Meeting& meeting : meetings) {
    const double difference = strength[meeting.first] - strength[meeting.second];
    // This is score·log p + (games − score)·log(1 − p), written with log p = −log1p(e^−d) and
    // log(1 − p) = −log1p(e^d).
    sum -= meeting.firstScore * std::log1p(std::exp(-difference)) +
           (meeting.games - meeting.firstScore) * std::log1p(std::exp(difference));
  }
  return sum;
}

// The inverse of a symmetric positive definite matrix, by Gauss-Jordan
// elimination with partial pivoting.
Matrix inverse(Matrix matrix) {
  const std::size_t n = matrix.size();
  Matrix result(n, std::vector<double>(n, 0));
  for (std::size_t i = 0; i < n; ++i) result[i][i] = 1;
  for (std::size_t column = 0; column < n; ++column) {
    std::size_t pivot = column;
    for (std::size_t row = column + 1; row < n; ++row) {
      if (std::abs(matrix[row][column]) > std::abs(matrix[pivot][column])) pivot = row;
    }
    // Rows are swapped in both matrices alike, so result receives the same row operations that
    // turn matrix into the identity.
    std::swap(matrix[column], matrix[pivot]);
    std::swap(result[column], result[pivot]);
    const double scale = matrix[column][column];
    for (std::size_t k = 0; k < n; ++k) {
      matrix[column][k] /= scale;
      result[column][k] /= scale;
    }
    for (std::size_t row = 0; row < n; ++row) {
      const double factor = matrix[row][column];
      if (row == column || factor == 0) continue;
      for (std::size_t k = 0; k < n; ++k) {
        matrix[row][k] -= factor * matrix[column][k];
        result[row][k] -= factor * result[column][k];
      }
    }
  }
  return result;
}

// The gradient of the log-likelihood and the observed information, over the
// ratings that the fit moves (`place` maps an opponent to its row, or -1).
std::pair<std::vector<double>, Matrix> gradientAndInformation(const std::vector<double>& strength,
                                                              const std::vector<Meeting>& meetings,
                                                              const std::vector<int>& place,
                                                              std::size_t moving) {
  std::vector<double> gradient(moving, 0);
  Matrix information(moving, std::vector<double>(moving, 0));
  for (const Meeting& meeting : meetings) {
    const double chance = winChance(strength, meeting);
    // Each meeting adds to the first's gradient the score above its expectation and takes the same
    // amount from the second's. weight, the binomial variance games·p(1−p), fills the negative
    // Hessian: positive on the diagonal and negative between the two.
    const double surplus = meeting.firstScore - meeting.games * chance;
    const double weight = meeting.games * chance * (1 - chance);
    // A place of −1, for the anchor or an unlinked opponent, leaves that side out, which holds the
    // anchor at 0.
    const int first = place[meeting.first];
    const int second = place[meeting.second];
    if (first >= 0) {
      gradient[first] += surplus;
      information[first][first] += weight;
    }
    if (second >= 0) {
      gradient[second] -= surplus;
      information[second][second] += weight;
    }
    if (first >= 0 && second >= 0) {
      information[first][second] -= weight;
      information[second][first] -= weight;
    }
  }
  return {gradient, information};
}

std::vector<double> moved(const std::vector<double>& strength, const std::vector<double>& step,
                          double fraction) {
  std::vector<double> result = strength;
  for (std::size_t i = 0; i < result.size(); ++i) result[i] += fraction * step[i];
  return result;
}

}  // namespace

std::vector<Rating> rateOpponents(const CrossTable& table, std::size_t anchor) {
  const std::size_t count = table.opponents.size();
  const std::vector<Meeting> allMeetings = meetingsOf(table);
  const std::vector<bool> linked = linkedTo(anchor, count, allMeetings);
  std::vector<Meeting> meetings;
  for (const Meeting& meeting : allMeetings) {
    // Checking one end suffices because the linked set is closed: a meeting with one end linked
    // has both ends linked.
    if (linked[meeting.first]) meetings.push_back(meeting);
  }
  std::vector<int> place(count, -1);
  std::size_t moving = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Rows are numbered over the moving opponents: with four opponents, anchor 1 and opponent 3
    // unlinked, place is {0, −1, 1, −1} and moving is 2.
    if (linked[i] && i != anchor) place[i] = static_cast<int>(moving++);
  }

  // Newton's method, the step halved while it would lower the likelihood;
  // the log-likelihood is strictly concave, so it converges.
  std::vector<double> strength(count, 0);
  for (int iteration = 0; iteration < 100; ++iteration) {
    const auto [gradient, information] = gradientAndInformation(strength, meetings, place, moving);
    const Matrix covariance = inverse(information);
    std::vector<double> step(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
      if (place[i] < 0) continue;
      // The Newton step is the inverse of the information (minus the Hessian) times the gradient;
      // fixed opponents get no step.
      for (std::size_t k = 0; k < moving; ++k) step[i] += covariance[place[i]][k] * gradient[k];
    }
    const double before = logLikelihood(strength, meetings);
    double fraction = 1;
    // Halving stops at 2^−20, the first fraction not above 1e−6, and that fraction is taken even
    // if it still lowers the likelihood.
    while (fraction > 1e-6 && logLikelihood(moved(strength, step, fraction), meetings) < before) {
      fraction /= 2;
    }
    strength = moved(strength, step, fraction);
    double largest = 0;
    for (const double change : step) largest = std::max(largest, std::abs(fraction * change));
    if (largest < 1e-12) break;
  }
  const Matrix covariance =
      inverse(gradientAndInformation(strength, meetings, place, moving).second);

  std::vector<Rating> ratings;
  for (std::size_t i = 0; i < count; ++i) {
    // Opponents not linked to the anchor keep both values empty.
    Rating rating{table.opponents[i], std::nullopt, std::nullopt};
    if (i == anchor) {
      rating.elo = 0;
      rating.error95 = 0;
    } else if (place[i] >= 0) {
      rating.elo = strength[i] * kEloPerNatural;
      // A variance of 0.01 gives 1.96 · 0.1 · 173.7, about 34.0 Elo.
      rating.error95 =
          kNormalQuantile975 * std::sqrt(covariance[place[i]][place[i]]) * kEloPerNatural;
    }
    ratings.push_back(std::move(rating));
  }
  return ratings;
}
