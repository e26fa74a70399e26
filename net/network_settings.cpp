/*
 * Loads the match server's port, host name, nickname and connect time limit from the NETWORK
 * section of a profile file; only the time limit is checked and bounded, with a log line when it
 * is out of range.
 */
#include "net/network_settings.h"

#include <algorithm>

#include "base/log.h"
#include "base/profile_reader.h"

namespace {

constexpr const char* kNetworkSection = "NETWORK";

uint32_t readConnectTimeLimitMs(const std::string& path) {
  // The key is given in whole seconds, so the default is the library's limit in seconds: 10000 ms
  // gives 10.
  constexpr int32_t kDefaultSeconds = kConnectTimeLimitMs / 1000;
  const int32_t seconds = readProfileInt(path, kNetworkSection, "CONNECT_TIMEOUT", kDefaultSeconds);
  // A value of 0 is taken as 1 and one of 300 as 60, so the millisecond product below stays
  // between 1000 and 60000.
  const int32_t bounded = std::clamp(seconds, kMinConnectTimeoutSeconds, kMaxConnectTimeoutSeconds);
  if (bounded != seconds) {
    logPrintf("CONNECT_TIMEOUT=%dは%d〜%d秒の範囲外のため%d秒とする\n", seconds,
              kMinConnectTimeoutSeconds, kMaxConnectTimeoutSeconds, bounded);
  }
  return static_cast<uint32_t>(bounded) * 1000;
}

}  // namespace

void loadNetworkSettings(NetworkSettings& settings, const std::string& path) {
  settings.port = readProfileInt(path, kNetworkSection, "PORT", kDefaultServerPort);
  settings.hostname =
      readProfileString(path, kNetworkSection, "HOSTNAME", kDefaultHostname, kMaxSettingBytes);
  settings.nickname =
      readProfileString(path, kNetworkSection, "NICKNAME", kDefaultNickname, kMaxSettingBytes);
  settings.connectTimeLimitMs = readConnectTimeLimitMs(path);
}
