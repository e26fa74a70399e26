#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/kit.h"
#include "platform/surface.h"

// Draws UTF-8 text in the font of `fontPath` at the kit's text size,
// anti-aliased. The same texts come back every frame (menus, names, scores,
// the frame rate), so rendered texts are kept, a bounded number of them.
class TextRenderer {
 public:
  explicit TextRenderer(const std::string& fontPath);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Null when no font could be opened; text then draws nothing.
  TTF_Font* font() const { return font_; }

  // Blends the text onto the target with its top-left corner at (x, y), its
  // coverage scaled by alpha (0 to 255).
  void draw(SDL_Surface* target, int32_t x, int32_t y, Colour colour, std::string_view text,
            uint8_t alpha);

 private:
  static constexpr size_t kCacheLimit = 256;

  SDL_Surface* rendered(Colour colour, std::string_view text);

  bool ttfStarted_ = false;
  TTF_Font* font_ = nullptr;
  std::unordered_map<std::string, SurfacePtr> cache_;
};
