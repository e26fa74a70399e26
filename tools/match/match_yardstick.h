#pragma once

#include "tools/match/match_options.h"

// Plays the build yardstick that the options ask for and prints its figures.
void runYardstick(const MatchOptions& options);
