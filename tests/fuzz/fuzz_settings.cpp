// Reads the network settings from a file that holds the input. The text
// values must keep to what the reader promises: at most kMaxSettingBytes
// bytes, and no zero byte.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "net/network_settings.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

std::string gSettingsPath;

void checkText(const std::string& value) {
  if (value.size() > kMaxSettingBytes || value.find('\0') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLog();
  gSettingsPath = (makeScratchFolder() / "setting.ini").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(gSettingsPath.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::abort();
  }
  NetworkSettings settings;
  loadNetworkSettings(settings, gSettingsPath);
  checkText(settings.hostname);
  checkText(settings.nickname);
  return 0;
}
