#pragma once

#include <filesystem>
#include <string>

#include "install/player_folder.h"

struct DefaultReplayFolder {
  std::filesystem::path folder;
  std::string error;  // why the player's folder cannot be used; empty when it can
};

// Where the bot keeps its replays when no --replay-dir is given, by the
// game's rule (see install_layout.h): an installed bot in the player's own
// folder, made when missing, like the installed game; a bot that is not
// installed, or whose player's folder cannot be used, in the folder it was
// started from.
DefaultReplayFolder defaultReplayFolder(const std::filesystem::path& executable,
                                        const PlayerEnvironment& environment);
