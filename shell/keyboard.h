#pragma once

#include <cstdint>

#include "platform/kit.h"

// How many consecutive frames, up to and including the current one, each key
// has been held down; 0 while it is up. Indexed by scan code, one table for
// the whole run, written only by pollKeyboard.
extern int32_t keyHoldCount[kKeyCount];

// Reads all keys from the kit once and updates every hold count. Returns 0.
int32_t pollKeyboard();

// The key went down on this frame.
bool isKeyPressed(int32_t key);
// The key went down on this frame, or has been held more than 20 frames and
// the count is odd: acts once, then every second frame after a delay.
bool isKeyRepeating(int32_t key);
