#pragma once

#include <string>

// The text of tamadrop-server --help: the options, the limits the server puts
// on each client, the signals, the metrics port and the exit status.
std::string serverHelp();
