#include "game/installed_game.h"

#include <optional>
#include <string>
#include <system_error>

#include "base/log.h"
#include "base/outside_text.h"
#include "install/install_layout.h"
#include "shell/asset_table.h"

namespace {

std::string shown(const std::filesystem::path& path) {
  return escapedForLog(path.string());
}

// The reason why the player's folder cannot be used; empty once it is the
// working directory.
std::string enterPlayerFolder(const PlayerEnvironment& environment) {
  const std::optional<std::filesystem::path> folder = playerFolder(environment);
  if (!folder) return "XDG_DATA_HOME も HOME も絶対パスではありません";
  std::string error;
  if (!makePrivateFolders(*folder, error)) return error;
  std::error_code changed;
  std::filesystem::current_path(*folder, changed);
  if (changed) return folder->string() + ": " + changed.message();
  return "";
}

}  // namespace

void useInstalledFolders(const std::filesystem::path& executable,
                         const PlayerEnvironment& environment) {
  const std::optional<std::filesystem::path> data = installedDataFolder(executable);
  if (!data) return;
  assetTable().dataFolder = data->string();
  logLine("データフォルダ:" + shown(*data));
  if (const std::string error = enterPlayerFolder(environment); !error.empty()) {
    logLine("error:保存フォルダを使えません(" + escapedForLog(error) + ")");
  }
  std::error_code removed;  // the folder it was started in may be gone; the line then ends empty
  logLine("保存フォルダ:" + shown(std::filesystem::current_path(removed)));
}
