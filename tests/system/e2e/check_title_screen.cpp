// Usage: check_title_screen SCREENSHOT WINDOW_X WINDOW_Y DOWN_PRESSES [REFERENCE_PNG]
//
// Checks a screenshot of the real program's window against the title menu as
// the frame loop renders it through the headless kit after DOWN_PRESSES
// presses of Down. The frame-rate text in the top-left corner is left out: it
// depends on timing. Each menu text must also be drawn in its own colour, so
// the check fails when the glyphs are missing from both pictures alike.
// Exits 0 when the window shows the menu, 1 when it does not, 2 on bad use.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/scene_factory.h"
#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "platform/surface.h"
#include "shell/game_loop.h"
#include "shell/scene_manager.h"

namespace {

constexpr int32_t kEntryCount = 4;
constexpr const char* kEntries[kEntryCount] = {"ローカルで対戦", "サーバに接続", "リプレイ鑑賞",
                                               "終了"};

// The frame rate ("0.0" up to "60.0") and the room it may take.
constexpr SDL_Rect kRateBox{0, 0, 64, 20};

struct Box {
  const char* name;
  SDL_Rect area;
  Colour colour;
};

// Glyph strokes are anti-aliased: thin ones never reach the text's full
// colour. A pixel counts as inked from half of it on, and a box needs this
// many inked pixels to hold a text.
constexpr int32_t kMinimumInkedPixels = 20;

Colour shotPixel(const SDL_Surface* shot, int32_t x, int32_t y) {
  const auto* row = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch;
  uint32_t argb;
  std::memcpy(&argb, row + x * 4, 4);
  return argb & 0xFFFFFF;
}

bool inside(const SDL_Rect& box, int32_t x, int32_t y) {
  return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
}

// The last frame that the frame loop shows after the presses, each held for
// one frame and released for the next.
bool renderReference(HeadlessKit& headless, int32_t downPresses) {
  headless.enableRendering(true);
  for (int32_t press = 0; press < downPresses; ++press) {
    headless.holdKeys(2 + 2 * press, {keycode::kDown});
    headless.holdKeys(3 + 2 * press, {});
  }
  headless.requestClose(3 + 2 * downPresses);
  useSceneFactory(createScene);
  const int32_t result = runGame(headless);
  destroySceneManager();
  useKit(nullptr);
  return result == 0;
}

std::string hex(Colour colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", colour);
  return text;
}

// Counts the pixels of the window that differ from the reference.
int32_t countDifferences(const SDL_Surface* shot, int32_t left, int32_t top,
                         const HeadlessKit& reference) {
  int32_t differences = 0;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      if (inside(kRateBox, x, y)) continue;
      const Colour seen = shotPixel(shot, left + x, top + y);
      const Colour wanted = reference.pixel(x, y);
      if (seen == wanted) continue;
      if (differences < 5) {
        std::printf("check_title_screen: pixel (%d,%d) is %s, the reference has %s\n", x, y,
                    hex(seen).c_str(), hex(wanted).c_str());
      }
      ++differences;
    }
  }
  return differences;
}

// True when the pixel is the colour blended onto black with some opacity:
// every channel the same fraction of the colour's.
bool isShadeOf(Colour pixel, Colour full) {
  const int32_t seen[3] = {int32_t(pixel >> 16 & 0xFF), int32_t(pixel >> 8 & 0xFF),
                           int32_t(pixel & 0xFF)};
  const int32_t wanted[3] = {int32_t(full >> 16 & 0xFF), int32_t(full >> 8 & 0xFF),
                             int32_t(full & 0xFF)};
  for (int i = 0; i < 3; ++i) {
    if (seen[i] > wanted[i]) return false;
    for (int j = 0; j < 3; ++j) {
      if (seen[i] * wanted[j] != seen[j] * wanted[i]) return false;
    }
  }
  return true;
}

// The text in the box is drawn in its colour: the box holds nothing but
// shades of it, enough inked pixels and at least one of the full colour, in
// the window as in the reference.
bool drawnInItsColour(const Box& box, const SDL_Surface* shot, int32_t left, int32_t top,
                      const HeadlessKit& reference) {
  const Colour full = box.colour;
  const Colour half = (full >> 1) & 0x7F7F7F;
  int32_t inkedInReference = 0;
  int32_t inkedInWindow = 0;
  bool fullInWindow = false;
  bool onlyShades = true;
  for (int32_t y = box.area.y; y < box.area.y + box.area.h; ++y) {
    for (int32_t x = box.area.x; x < box.area.x + box.area.w; ++x) {
      const Colour inReference = reference.pixel(x, y);
      const Colour inWindow = shotPixel(shot, left + x, top + y);
      onlyShades = onlyShades && isShadeOf(inReference, full) && isShadeOf(inWindow, full);
      // Among shades, comparing the whole value compares the intensity.
      inkedInReference += inReference >= half;
      inkedInWindow += inWindow >= half;
      fullInWindow = fullInWindow || inWindow == full;
    }
  }
  const bool drawn = onlyShades && fullInWindow && inkedInReference >= kMinimumInkedPixels &&
                     inkedInWindow == inkedInReference;
  if (!drawn) {
    std::printf(
        "check_title_screen: \"%s\" should be drawn in %s: %d inked pixels in the window (%s "
        "of the full colour), %d in the reference%s\n",
        box.name, hex(full).c_str(), inkedInWindow, fullInWindow ? "some" : "none",
        inkedInReference, onlyShades ? "" : "; other colours in its box");
  }
  return drawn;
}

int usage() {
  std::fprintf(stderr,
               "usage: check_title_screen SCREENSHOT WINDOW_X WINDOW_Y DOWN_PRESSES "
               "[REFERENCE_PNG]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) return usage();
  const int32_t left = std::atoi(argv[2]);
  const int32_t top = std::atoi(argv[3]);
  const int32_t downPresses = std::atoi(argv[4]);
  if (downPresses < 0) return usage();

  SurfacePtr loaded(IMG_Load(argv[1]));
  if (!loaded) {
    std::fprintf(stderr, "check_title_screen: cannot read %s: %s\n", argv[1], IMG_GetError());
    return 2;
  }
  SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!shot || left < 0 || top < 0 || left + kScreenWidth > shot->w ||
      top + kScreenHeight > shot->h) {
    std::fprintf(stderr, "check_title_screen: no 640 x 480 window at (%d,%d) in %s\n", left, top,
                 argv[1]);
    return 2;
  }

  HeadlessKit reference;
  if (!renderReference(reference, downPresses)) {
    std::fprintf(stderr, "check_title_screen: the headless frame loop failed\n");
    return 2;
  }
  if (argc == 6) reference.savePng(argv[5]);

  bool shown = true;
  const int32_t differences = countDifferences(shot.get(), left, top, reference);
  if (differences != 0) {
    std::printf("check_title_screen: %d pixels differ from the reference\n", differences);
    shown = false;
  }
  const int32_t cursor = downPresses % kEntryCount;
  Box caption{"Tamadrop", {60, 60, 100, 20}, makeColour(255, 255, 255)};
  shown = drawnInItsColour(caption, shot.get(), left, top, reference) && shown;
  for (int32_t index = 0; index < kEntryCount; ++index) {
    Box entry{kEntries[index],
              {80, 100 + 20 * index, 140, 20},
              index == cursor ? makeColour(255, 0, 0) : makeColour(128, 0, 0)};
    shown = drawnInItsColour(entry, shot.get(), left, top, reference) && shown;
  }
  return shown ? 0 : 1;
}
