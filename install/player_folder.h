#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The environment variables that say where a player's own files go; nullopt
// for one that is not set. They come from outside and are checked before use.
struct PlayerEnvironment {
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
};

PlayerEnvironment processEnvironment();

// Where an installed game keeps the player's replays and settings:
// $XDG_DATA_HOME/tamadrop, else $HOME/.local/share/tamadrop. A variable that
// is empty or not an absolute path counts as unset, so that no file lands
// relative to whatever folder the game was started from; nullopt when
// neither is usable.
std::optional<std::filesystem::path> playerFolder(const PlayerEnvironment& environment);

// Makes `folder` and its missing parents, each new one readable by its owner
// only. False, with the reason in `error`, when it is not a folder afterwards.
bool makePrivateFolders(const std::filesystem::path& folder, std::string& error);
