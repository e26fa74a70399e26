/*
 * Draws into one screen-sized back buffer made at construction. Images are loaded, or cut from a
 * sheet, into surfaces kept under integer handles; drawing calls blit them, fill boxes or render
 * text at the strength setBlend last set. Handles only count up, and a released or unknown handle
 * draws nothing. The text renderer is created on first use.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/default_font.h"

namespace {

uint8_t mix(uint32_t over, uint32_t under, uint32_t alpha) {
  // A rounded weighted average of two 0–255 channels: over 200, under 100 and alpha 128 give
  // (25600 + 12700 + 127) / 255 = 150.
  return static_cast<uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

}  // namespace

Canvas::Canvas() : screen_(makeSurface(kScreenWidth, kScreenHeight)) {
  if (!screen_) {
    // Without its back buffer nothing of the program can work.
    SDL_Log("cannot allocate the back buffer: %s", SDL_GetError());
    std::abort();
  }
  clear();
}

Canvas::~Canvas() = default;

int32_t Canvas::loadImage(const std::string& path) {
  SurfacePtr loaded = loadSurface(path);
  return loaded ? keep(std::move(loaded)) : -1;
}

bool Canvas::loadImageCells(const std::string& path, int32_t count, int32_t across, int32_t down,
                            int32_t cellWidth, int32_t cellHeight, int32_t* handles) {
  // Every slot starts at -1, so a failure leaves no stale handle behind; a negative count fills
  // nothing.
  std::fill(handles, handles + std::max(count, 0), -1);
  if (count <= 0 || across <= 0 || down <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
      count > across * down) {
    return false;
  }
  SurfacePtr sheet = loadSurface(path);
  // The sheet must hold the full grid of across by down cells, even when count uses fewer of them.
  if (!sheet || sheet->w < across * cellWidth || sheet->h < down * cellHeight) return false;
  for (int32_t i = 0; i < count; ++i) {
    // Cells are taken row by row: with across 4, cell 5 is at column 1, row 1.
    SDL_Rect area{(i % across) * cellWidth, (i / across) * cellHeight, cellWidth, cellHeight};
    SurfacePtr cell = cutSurface(sheet.get(), area);
    if (!cell) {
      // The cells already kept from this sheet are released, so a failure keeps no part of it.
      for (int32_t j = 0; j < i; ++j) releaseImage(handles[j]);
      std::fill(handles, handles + count, -1);
      return false;
    }
    handles[i] = keep(std::move(cell));
  }
  return true;
}

void Canvas::releaseImage(int32_t handle) {
  images_.erase(handle);
}

void Canvas::releaseAllImages() {
  images_.clear();
}

void Canvas::clear() {
  SDL_FillRect(screen_.get(), nullptr, SDL_MapRGB(screen_->format, 0, 0, 0));
}

void Canvas::setBlend(BlendMode mode, int32_t strength) {
  // Any mode other than Alpha draws fully opaque, whatever the strength.
  alpha_ = mode == BlendMode::Alpha ? static_cast<uint8_t>(std::clamp(strength, 0, 255)) : 255;
}

void Canvas::drawImage(int32_t x, int32_t y, int32_t handle) {
  SDL_Surface* source = image(handle);
  if (source == nullptr) return;
  // The alpha modulation is stored on the image itself, so it is set again before every draw.
  SDL_SetSurfaceAlphaMod(source, alpha_);
  SDL_Rect place{x, y, source->w, source->h};
  SDL_BlitSurface(source, nullptr, screen_.get(), &place);
}

void Canvas::drawStretched(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t handle) {
  SDL_Surface* source = image(handle);
  if (source == nullptr || x2 <= x1 || y2 <= y1) return;
  SDL_SetSurfaceAlphaMod(source, alpha_);
  SDL_Rect place{x1, y1, x2 - x1, y2 - y1};
  SDL_BlitScaled(source, nullptr, screen_.get(), &place);
}

void Canvas::fillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
  SDL_Rect box{x1, y1, x2 - x1, y2 - y1};
  SDL_Rect screenArea{0, 0, kScreenWidth, kScreenHeight};
  SDL_Rect area;
  // Clipping to the screen keeps the per-pixel loop below inside the back buffer's rows and
  // columns.
  if (x2 <= x1 || y2 <= y1 || !SDL_IntersectRect(&box, &screenArea, &area)) return;
  uint32_t red = (colour >> 16) & 0xFF;
  uint32_t green = (colour >> 8) & 0xFF;
  uint32_t blue = colour & 0xFF;
  // A fully opaque box uses SDL's fill; any other strength blends each pixel by hand.
  if (alpha_ == 255) {
    SDL_FillRect(screen_.get(), &area, SDL_MapRGB(screen_->format, red, green, blue));
    return;
  }
  auto* rows = static_cast<uint8_t*>(screen_->pixels);
  for (int32_t y = area.y; y < area.y + area.h; ++y) {
    // Each pixel is taken as a 32-bit word with red in bits 16–23 and blue in the low byte, and
    // its top byte is written as 0xFF.
    auto* row = reinterpret_cast<uint32_t*>(rows + y * screen_->pitch);
    for (int32_t x = area.x; x < area.x + area.w; ++x) {
      uint32_t under = row[x];
      row[x] = 0xFF000000u | (mix(red, (under >> 16) & 0xFF, alpha_) << 16) |
               (mix(green, (under >> 8) & 0xFF, alpha_) << 8) | mix(blue, under & 0xFF, alpha_);
    }
  }
}

void Canvas::drawText(int32_t x, int32_t y, Colour colour, std::string_view text) {
  this->text().draw(screen_.get(), x, y, colour, text, alpha_);
}

Colour Canvas::pixel(int32_t x, int32_t y) const {
  // A point outside the screen reads as black, 0.
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  const auto* row = static_cast<const uint8_t*>(screen_->pixels) + y * screen_->pitch;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

TextRenderer& Canvas::text() {
  // Created on first use with the default font's path, so a program that draws no text never loads
  // it.
  if (!text_) text_ = std::make_unique<TextRenderer>(defaultFont().path);
  return *text_;
}

SDL_Surface* Canvas::image(int32_t handle) const {
  auto found = images_.find(handle);
  return found == images_.end() ? nullptr : found->second.get();
}

int32_t Canvas::keep(SurfacePtr image) {
  int32_t handle = nextHandle_++;
  images_.emplace(handle, std::move(image));
  return handle;
}
