#pragma once

#include "tools/tournament/tournament_options.h"

// Plays the run that the options describe, or what is left of it with
// --resume, and prints its summary; returns the exit status.
int runTournament(const TournamentOptions& options);
