#include "net/network_settings.h"

#include "base/profile_reader.h"

namespace {

constexpr const char* kNetworkSection = "NETWORK";

}  // namespace

void loadNetworkSettings(NetworkSettings& settings, const std::string& path) {
  settings.port = readProfileInt(path, kNetworkSection, "PORT", kDefaultServerPort);
  settings.hostname =
      readProfileString(path, kNetworkSection, "HOSTNAME", kDefaultHostname, kMaxSettingBytes);
  settings.nickname =
      readProfileString(path, kNetworkSection, "NICKNAME", kDefaultNickname, kMaxSettingBytes);
}
