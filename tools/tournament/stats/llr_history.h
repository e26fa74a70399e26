#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "tools/tournament/stats/game_record.h"
#include "tools/tournament/stats/sprt.h"

// The log-likelihood ratio of the SPRT of `opponent` after each of its game
// pairs, in the order the pairs were completed: file by file, and within a
// file by the game that completed each pair. The pairs are those of
// pairGames, so the last value is the LLR of all of them.
std::vector<double> llrAfterEachPair(std::span<const std::vector<GameRecord>> files,
                                     std::string_view opponent, const SprtBounds& bounds);
