#pragma once

#include "engine/game_core.h"

// The same pairs on every run, each of the 16 colour pairings in turn: a new
// match draws its table from the random device, so an input that sends no
// table of its own would run differently each time.
NextTable fixedNextTable();
