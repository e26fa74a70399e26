#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

// Every picture the kit keeps is a 32-bit ARGB surface that blends with its
// own alpha when drawn.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A new surface, all pixels 0; null when out of memory.
SurfacePtr makeSurface(int32_t width, int32_t height);

// The decoded image file (PNG with its transparency, or any format that
// SDL_image reads); null when the file is missing or unreadable.
SurfacePtr loadSurface(const std::string& path);

// A copy of the rectangle of the source, which must lie inside it.
SurfacePtr cutSurface(SDL_Surface* source, const SDL_Rect& area);
