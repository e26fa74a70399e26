#pragma once

#include <cstdint>
#include <vector>

#include "platform/kit.h"

// The scan codes the kit reports down, in order.
inline std::vector<int32_t> keysDown(Kit& kit) {
  uint8_t keys[kKeyCount];
  kit.keyState(keys);
  std::vector<int32_t> down;
  for (int32_t key = 0; key < kKeyCount; ++key) {
    if (keys[key] != 0) down.push_back(key);
  }
  return down;
}
