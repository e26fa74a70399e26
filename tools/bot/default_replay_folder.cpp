/*
 * Picks the bot's replay folder: "." with no error outside an installation, otherwise the player's
 * folder, created when missing, falling back to "." with the reason when it cannot be found or
 * made.
 */
#include "tools/bot/default_replay_folder.h"

#include <optional>

#include "install/install_layout.h"

DefaultReplayFolder defaultReplayFolder(const std::filesystem::path& executable,
                                        const PlayerEnvironment& environment) {
  if (!installedDataFolder(executable)) return {".", ""};
  const std::optional<std::filesystem::path> folder = playerFolder(environment);
  if (!folder) return {".", "neither XDG_DATA_HOME nor HOME is an absolute path"};
  std::string error;
  if (!makePrivateFolders(*folder, error)) return {".", error};
  return {*folder, ""};
}
