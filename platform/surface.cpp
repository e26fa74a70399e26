/*
 * Creates, loads and cuts the ARGB surfaces the kit keeps, each set to blend with its own alpha
 * when drawn.
 */
#include "platform/surface.h"

#include <SDL_image.h>

SurfacePtr makeSurface(int32_t width, int32_t height) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (surface) SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
  return surface;
}

SurfacePtr loadSurface(const std::string& path) {
  // The decoded surface is freed by its SurfacePtr when this function returns, so only the
  // converted copy is kept.
  SurfacePtr decoded(IMG_Load(path.c_str()));
  if (!decoded) return nullptr;
  // Converting also turns a colour key into transparent pixels.
  SurfacePtr converted(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (converted) SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_BLEND);
  return converted;
}

SurfacePtr cutSurface(SDL_Surface* source, const SDL_Rect& area) {
  SurfacePtr cell = makeSurface(area.w, area.h);
  if (!cell) return nullptr;
  SDL_BlendMode sourceMode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(source, &sourceMode);
  // Blending is turned off on the source so its pixels, alpha included, are copied exactly onto
  // the all-zero cell instead of blended into it. The old mode is restored afterwards so the
  // source draws as before.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect from = area;
  SDL_BlitSurface(source, &from, cell.get(), nullptr);
  SDL_SetSurfaceBlendMode(source, sourceMode);
  return cell;
}
