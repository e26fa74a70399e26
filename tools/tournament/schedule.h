#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ai/match/seeded_match.h"
#include "tools/tournament/tournament_options.h"

// Two opponents that meet, the first as player 1 in the first game of each
// pair.
using Matchup = std::pair<std::string, std::string>;

// Every matchup the format plays: each two opponents once for a round robin,
// the first opponent with each of the others for a gauntlet and for sprt.
std::vector<Matchup> matchupsOf(TournamentFormat format, const std::vector<std::string>& opponents);

struct ScheduledGame {
  int32_t pair;  // the index of its game pair in the whole run
  SeededMatch match;
};

// The games of the whole run, pair after pair: the pairs of the first seed in
// the order of the matchups, then those of the next seed, and so on; each pair
// the matchup's seats, then the seats swapped. A shard keeps the pairs whose
// index mod its count is its index - 1.
std::vector<ScheduledGame> scheduleOf(const std::vector<Matchup>& matchups,
                                      const std::vector<uint32_t>& seeds, int32_t maxTurns,
                                      const ProgramRules& rules, Shard shard);
