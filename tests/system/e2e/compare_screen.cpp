// Usage: compare_screen SCREENSHOT WINDOW_X WINDOW_Y REFERENCE_PNG
//
// Checks that the 640 x 480 window at (WINDOW_X, WINDOW_Y) of the screenshot
// shows the reference picture pixel for pixel. The frame-rate text in the
// top-left corner is left out: it depends on timing. Exits 0 when the window
// shows the picture, 1 when it does not, 2 on bad use.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kit.h"
#include "platform/surface.h"

namespace {

// The frame rate ("0.0" up to "60.0") and the room it may take.
constexpr SDL_Rect kRateBox{0, 0, 64, 20};

SurfacePtr readArgb(const char* path) {
  SurfacePtr loaded(IMG_Load(path));
  if (!loaded) {
    std::fprintf(stderr, "compare_screen: cannot read %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

Colour pixelAt(const SDL_Surface* surface, int32_t x, int32_t y) {
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  uint32_t argb;
  std::memcpy(&argb, row + x * 4, 4);
  return argb & 0xFFFFFF;
}

bool inRateBox(int32_t x, int32_t y) {
  return x >= kRateBox.x && x < kRateBox.x + kRateBox.w && y >= kRateBox.y &&
         y < kRateBox.y + kRateBox.h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: compare_screen SCREENSHOT WINDOW_X WINDOW_Y REFERENCE_PNG\n");
    return 2;
  }
  const int32_t left = std::atoi(argv[2]);
  const int32_t top = std::atoi(argv[3]);
  const SurfacePtr shot = readArgb(argv[1]);
  const SurfacePtr reference = readArgb(argv[4]);
  if (!shot || !reference) return 2;
  if (reference->w != kScreenWidth || reference->h != kScreenHeight) {
    std::fprintf(stderr, "compare_screen: %s is not 640 x 480\n", argv[4]);
    return 2;
  }
  if (left < 0 || top < 0 || left + kScreenWidth > shot->w || top + kScreenHeight > shot->h) {
    std::fprintf(stderr, "compare_screen: no 640 x 480 window at (%d,%d) in %s\n", left, top,
                 argv[1]);
    return 2;
  }

  int32_t differences = 0;
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      if (inRateBox(x, y)) continue;
      const Colour seen = pixelAt(shot.get(), left + x, top + y);
      const Colour wanted = pixelAt(reference.get(), x, y);
      if (seen == wanted) continue;
      if (differences < 5) {
        std::printf("compare_screen: pixel (%d,%d) is %06x, the reference has %06x\n", x, y, seen,
                    wanted);
      }
      ++differences;
    }
  }
  if (differences != 0) std::printf("compare_screen: %d pixels differ\n", differences);
  return differences == 0 ? 0 : 1;
}
