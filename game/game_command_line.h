#pragma once

// The game opens its window only when started without arguments. Given at
// least one, it answers --help or --version on standard output, or gives its
// usage on standard error for anything else, and returns the exit status: 0,
// or 2 for a wrong command line.
int answerCommandLine(int argc, const char* const* argv);
