/*
 * Draws entry `index` at x 80 and y 100 plus 20 per index, so entry 2 is at y 140, bright red
 * under the cursor and dark red otherwise.
 */
#include "app/menu_entry.h"

#include "platform/kit.h"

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
