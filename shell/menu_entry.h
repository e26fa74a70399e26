#pragma once

#include <cstdint>

// Draws entry `index` of a menu column at x 80, from y 100 down in steps of
// 20: red when it is the highlighted one, dark red otherwise.
void drawMenuEntry(int32_t index, int32_t cursor, const char* text);
// Down moves the highlight one entry down and Up one entry up, wrapping
// around at either end.
void moveMenuCursor(int32_t& cursor, int32_t entryCount);
