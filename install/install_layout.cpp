/*
 * Finds the running executable and, from it, the installed data folder.
 */
#include "install/install_layout.h"

#include <system_error>

std::filesystem::path ownExecutable() {
  std::error_code error;
  // Reads the Linux /proc/self/exe link; any error gives the empty path.
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable;
}

std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& executable) {
  if (executable.empty()) return std::nullopt;
  // E.g. /usr/local/bin/tamadrop gives prefix /usr/local and data folder
  // /usr/local/share/tamadrop/data.
  const std::filesystem::path prefix = executable.parent_path().parent_path();
  std::filesystem::path data = prefix / "share" / "tamadrop" / "data";
  std::error_code error;
  if (!std::filesystem::is_directory(data, error)) return std::nullopt;
  return data;
}
