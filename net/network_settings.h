#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/server_connection.h"
#include "protocol/protocol.h"

constexpr const char* kSettingsPath = "./setting.ini";
// A dotted address needs no resolver to reach the local machine.
constexpr const char* kDefaultHostname = "127.0.0.1";
// Each text value is read into 256 bytes, the last one for the zero.
constexpr std::size_t kMaxSettingBytes = 255;
// CONNECT_TIMEOUT, in seconds: how long resolving the host and connecting
// may take together. A value outside these bounds is taken as the nearer
// one, with a log line.
constexpr int32_t kMinConnectTimeoutSeconds = 1;
constexpr int32_t kMaxConnectTimeoutSeconds = 60;

// Where the match server is and how the player is called there.
struct NetworkSettings {
  int32_t port = 0;
  std::string nickname;
  std::string hostname;
  uint32_t connectTimeLimitMs = kConnectTimeLimitMs;
};

// Reads "PORT", "HOSTNAME", "NICKNAME" and "CONNECT_TIMEOUT" of section
// "NETWORK"; whatever is missing (file, section or key) gets its default.
void loadNetworkSettings(NetworkSettings& settings, const std::string& path = kSettingsPath);
