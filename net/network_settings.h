#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/protocol.h"

constexpr const char* kSettingsPath = "./setting.ini";
// A dotted address needs no resolver to reach the local machine.
constexpr const char* kDefaultHostname = "127.0.0.1";
// Each text value is read into 256 bytes, the last one for the zero.
constexpr std::size_t kMaxSettingBytes = 255;

// Where the match server is and how the player is called there.
struct NetworkSettings {
  int32_t port = 0;
  std::string nickname;
  std::string hostname;
};

// Reads "PORT", "HOSTNAME" and "NICKNAME" of section "NETWORK"; whatever is
// missing (file, section or key) gets its default.
void loadNetworkSettings(NetworkSettings& settings, const std::string& path = kSettingsPath);
