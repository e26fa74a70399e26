#pragma once

#include <span>
#include <string>

#include "tools/tournament/stats/game_record.h"

// The games each opponent lost by a forfeit, apart from its losses in play:
// "forfeits (within the losses above):" and a line per opponent with the
// count and the count of each word, such as "  NAME  4 (crash 3, time 1)";
// empty when no game was forfeited.
std::string forfeitText(std::span<const GameRecord> games);
