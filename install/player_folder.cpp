/*
 * Works out the folder for the player's own files from the environment and creates it readable by
 * its owner only. processEnvironment takes the two variables, playerFolder picks the first usable
 * one, and makePrivateFolders builds the path one component at a time.
 */
#include "install/player_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

constexpr const char* kFolderName = "tamadrop";

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return value;
}

std::optional<std::filesystem::path> absoluteFolder(const std::optional<std::string>& value) {
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path folder(*value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

}  // namespace

PlayerEnvironment processEnvironment() {
  return {variable("XDG_DATA_HOME"), variable("HOME")};
}

std::optional<std::filesystem::path> playerFolder(const PlayerEnvironment& environment) {
  if (const auto dataHome = absoluteFolder(environment.xdgDataHome)) return *dataHome / kFolderName;
  if (const auto home = absoluteFolder(environment.home)) {
    return *home / ".local" / "share" / kFolderName;
  }
  return std::nullopt;
}

bool makePrivateFolders(const std::filesystem::path& folder, std::string& error) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    // Each prefix is made in turn, e.g. /, /home, /home/a and so on; one that exists is left as it
    // is, its mode unchanged.
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      error = made.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  std::error_code status;
  // EEXIST also covers a plain file, so the whole path is checked as a folder at the end.
  if (!std::filesystem::is_directory(folder, status)) {
    error = folder.string() + ": not a folder";
    return false;
  }
  return true;
}
