#pragma once

#include <ostream>

#include "ai/outside/outside_opponent.h"

// Runs the program of `settings` through the handshake and a set of tricky
// positions, and writes one line per check to `out`: "ok" or "FAIL", what was
// checked, and what the program did. Each position is a match of its own.
// Returns the number of checks that failed.
int checkOpponent(const OutsideSettings& settings, std::ostream& out);
