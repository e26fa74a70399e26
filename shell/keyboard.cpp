/*
 * Keeps a count of consecutive held frames for each key; pressed and repeating are both read from
 * it.
 */
#include "shell/keyboard.h"

int32_t keyHoldCount[kKeyCount] = {};

int32_t pollKeyboard() {
  uint8_t keys[kKeyCount] = {};
  kit().keyState(keys);
  for (int32_t key = 0; key < kKeyCount; ++key) {
    keyHoldCount[key] = keys[key] != 0 ? keyHoldCount[key] + 1 : 0;
  }
  return 0;
}

bool isKeyPressed(int32_t key) {
  return keyHoldCount[key] == 1;
}

bool isKeyRepeating(int32_t key) {
  const int32_t count = keyHoldCount[key];
  // A key acts at count 1 and then at 21, 23, 25 and so on.
  return count == 1 || (count > 20 && count % 2 == 1);
}
