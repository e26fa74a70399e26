/*
 * Draws a vertical menu and moves its highlight with the Up and Down keys, wrapping at both ends.
 */
#include "shell/menu_entry.h"

#include "platform/kit.h"
#include "shell/keyboard.h"

namespace {

constexpr int32_t kEntryX = 80;
constexpr int32_t kFirstEntryY = 100;
constexpr int32_t kLineHeight = 20;
constexpr Colour kHighlighted = makeColour(255, 0, 0);
constexpr Colour kOther = makeColour(128, 0, 0);

}  // namespace

void drawMenuEntry(int32_t index, int32_t cursor, const char* text) {
  drawFormat(kEntryX, kFirstEntryY + index * kLineHeight, index == cursor ? kHighlighted : kOther,
             text);
}

void moveMenuCursor(int32_t& cursor, int32_t entryCount) {
  // When Down and Up are both pressed on one frame, the two steps cancel out.
  if (isKeyPressed(keycode::kDown)) cursor = (cursor + 1) % entryCount;
  // Adding entryCount - 1 instead of subtracting 1 keeps the value from going negative: cursor 0
  // of 4 becomes 3.
  if (isKeyPressed(keycode::kUp)) cursor = (cursor + entryCount - 1) % entryCount;
}
