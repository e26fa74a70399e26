#pragma once

#include <filesystem>

#include "install/player_folder.h"

// When `executable` is an installed game (see install_layout.h), its artwork
// is read from the installed data folder and the working directory becomes
// the player's own folder, made on first start, which keeps the replays and
// setting.ini; when that folder cannot be used the game stays in the folder
// it was started from. Both folders are logged. A game that is not installed
// keeps its working directory and reads ./data.
void useInstalledFolders(const std::filesystem::path& executable,
                         const PlayerEnvironment& environment);
