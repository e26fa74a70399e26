#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kit.h"
#include "platform/surface.h"
#include "platform/text_renderer.h"

// The software renderer behind both kits: a 640 × 480 back buffer, the loaded
// images by handle, and the drawing operations with the current blend.
//
// Image handles count up from 1 and are never reused, so a handle that was
// never loaded or was released draws nothing.
class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // -1 when the file is missing or unreadable.
  int32_t loadImage(const std::string& path);
  // Fills handles[0..count) with the cells left to right, top to bottom.
  // False, with every handle -1, when the file is missing or unreadable or
  // smaller than across × down cells.
  bool loadImageCells(const std::string& path, int32_t count, int32_t across, int32_t down,
                      int32_t cellWidth, int32_t cellHeight, int32_t* handles);
  void releaseImage(int32_t handle);
  void releaseAllImages();

  void clear();
  // Alpha scales the opacity of everything drawn after it by strength / 255;
  // None draws boxes opaque and images with their own transparency.
  void setBlend(BlendMode mode, int32_t strength);
  void drawImage(int32_t x, int32_t y, int32_t handle);
  void drawStretched(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t handle);
  // The box covers x1 ≤ x < x2, y1 ≤ y < y2.
  void fillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour);
  // UTF-8 text in the default font, its top-left corner at (x, y).
  void drawText(int32_t x, int32_t y, Colour colour, std::string_view text);

  // 0xRRGGBB; 0 outside the screen.
  Colour pixel(int32_t x, int32_t y) const;
  SDL_Surface* surface() const { return screen_.get(); }
  TextRenderer& text();

 private:
  SDL_Surface* image(int32_t handle) const;
  int32_t keep(SurfacePtr image);

  SurfacePtr screen_;
  std::map<int32_t, SurfacePtr> images_;
  int32_t nextHandle_ = 1;
  uint8_t alpha_ = 255;
  std::unique_ptr<TextRenderer> text_;  // opened on first use
};
