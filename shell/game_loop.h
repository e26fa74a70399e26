#pragma once

#include <cstdint>

class Kit;

// Configures and opens the window through `kit` (which becomes the kit in
// use), runs the frame loop until the program is to end, and shuts down.
// Returns 0 after a normal end; -1 when the kit cannot be initialised or the
// back buffer cannot be selected.
int32_t runGame(Kit& kit);
