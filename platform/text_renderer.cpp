/*
 * Renders each text and colour through SDL_ttf once, keeps the surface in a cache, and on later
 * draws only sets its alpha and blits it. The font is opened in the constructor; when TTF fails to
 * start or the path is empty, font_ stays null and nothing draws.
 */
#include "platform/text_renderer.h"

#include "platform/default_font.h"

TextRenderer::TextRenderer(const std::string& fontPath) {
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_ || fontPath.empty()) return;
  font_ = TTF_OpenFont(fontPath.c_str(), kDefaultFontSize);
}

TextRenderer::~TextRenderer() {
  cache_.clear();
  if (font_ != nullptr) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
}

void TextRenderer::draw(SDL_Surface* target, int32_t x, int32_t y, Colour colour,
                        std::string_view text, uint8_t alpha) {
  SDL_Surface* image = rendered(colour, text);
  if (image == nullptr) return;
  // The cached surface is shared by every draw of that text, so each draw sets its own alpha
  // before blitting.
  SDL_SetSurfaceAlphaMod(image, alpha);
  SDL_Rect place{x, y, image->w, image->h};
  SDL_BlitSurface(image, nullptr, target, &place);
}

SDL_Surface* TextRenderer::rendered(Colour colour, std::string_view text) {
  if (font_ == nullptr || text.empty()) return nullptr;
  std::string key(text);
  // The key is the text, a zero byte, then the raw bytes of the colour, so one text in two colours
  // is kept as two entries.
  key.push_back('\0');
  key.append(reinterpret_cast<const char*>(&colour), sizeof colour);
  auto found = cache_.find(key);
  if (found != cache_.end()) return found->second.get();

  // The colour is read as 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0.
  SDL_Color ink{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                static_cast<Uint8>(colour), 255};
  // A string_view need not end in a zero byte, so the text is copied into a std::string for the C
  // call.
  SurfacePtr image(TTF_RenderUTF8_Blended(font_, std::string(text).c_str(), ink));
  if (!image) return nullptr;
  SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
  // A full cache is emptied all at once, which frees every surface it holds, so a pointer from
  // rendered() lasts only until the next render.
  if (cache_.size() >= kCacheLimit) cache_.clear();
  return cache_.emplace(std::move(key), std::move(image)).first->second.get();
}
