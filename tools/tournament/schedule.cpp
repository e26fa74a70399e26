/*
 * Lists which opponents meet under a format, then expands them into the run's games. Each seed
 * gets one pair per matchup, and a shard keeps every count-th pair.
 */
#include "tools/tournament/schedule.h"

std::vector<Matchup> matchupsOf(TournamentFormat format,
                                const std::vector<std::string>& opponents) {
  std::vector<Matchup> pairings;
  for (std::size_t first = 0; first < opponents.size(); ++first) {
    for (std::size_t second = first + 1; second < opponents.size(); ++second) {
      pairings.emplace_back(opponents[first], opponents[second]);
    }
    // Round robin takes every later opponent for each one; other formats stop after the first row:
    // A,B,C gives AB, AC, BC or only AB, AC.
    if (format != TournamentFormat::RoundRobin) break;
  }
  return pairings;
}

std::vector<ScheduledGame> scheduleOf(const std::vector<Matchup>& matchups,
                                      const std::vector<uint32_t>& seeds, int32_t maxTurns,
                                      const ProgramRules& rules, Shard shard) {
  std::vector<ScheduledGame> games;
  int32_t pair = 0;
  for (const uint32_t seed : seeds) {
    for (const auto& [first, second] : matchups) {
      // pair counts across all seeds and is 1-based shard.index minus one mod count: count 3,
      // index 2 keeps pairs 1, 4, 7.
      if (pair % shard.count == shard.index - 1) {
        games.push_back({pair, {first, second, seed, maxTurns, rules}});
        games.push_back({pair, {second, first, seed, maxTurns, rules}});
      }
      ++pair;
    }
  }
  return games;
}
