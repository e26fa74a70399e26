/*
 * Tallies wins, draws and losses for each two opponents, from the side of the one named first in
 * the games. Names get indexes in order of first appearance.
 */
#include "tools/tournament/stats/cross_table.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

namespace {

// Linear search; a new name is appended and gets the next index.
std::size_t indexOf(std::vector<std::string>& opponents, std::string_view name) {
  const auto found = std::find(opponents.begin(), opponents.end(), name);
  if (found != opponents.end()) return static_cast<std::size_t>(found - opponents.begin());
  opponents.emplace_back(name);
  return opponents.size() - 1;
}

}  // namespace

CrossTable crossTable(std::span<const GameRecord> games) {
  CrossTable table;
  std::map<std::pair<std::size_t, std::size_t>, Pairing> pairings;
  for (const GameRecord& game : games) {
    const std::size_t one = indexOf(table.opponents, game.p1);
    const std::size_t two = indexOf(table.opponents, game.p2);
    // minmax makes both seat orders share one entry, and the map's ordering yields pairings sorted
    // by first, then second.
    Pairing& pairing = pairings[std::minmax(one, two)];
    pairing.first = std::min(one, two);
    pairing.second = std::max(one, two);
    // The winner number that means the lower-index opponent won: with p1 at index 2 and p2 at 0,
    // winner 2 counts as a win.
    const int firstWinner = one < two ? 1 : 2;
    if (game.winner == 0) {
      ++pairing.draws;
    } else if (game.winner == firstWinner) {
      ++pairing.wins;
    } else {
      ++pairing.losses;
    }
  }
  for (const auto& [key, pairing] : pairings) table.pairings.push_back(pairing);
  return table;
}
