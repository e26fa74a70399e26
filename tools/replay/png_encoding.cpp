#include "tools/replay/png_encoding.h"

#include <SDL_image.h>

#include "platform/surface.h"

namespace {

// More than any PNG of the picture can take: four bytes a pixel stored
// without compression, and room for the filter bytes, chunks and headers.
std::size_t pngRoom(int width, int height) {
  return static_cast<std::size_t>(width) * height * 4 + (std::size_t{64} << 10);
}

}  // namespace

std::vector<uint8_t> encodePng(std::span<const uint32_t> argb, int width, int height,
                               std::string& error) {
  SurfacePtr frame(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(argb.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888));
  std::vector<uint8_t> bytes(pngRoom(width, height));
  SDL_RWops* stream = frame ? SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size())) : nullptr;
  if (stream == nullptr) {
    error = SDL_GetError();
    return {};
  }
  const bool saved = IMG_SavePNG_RW(frame.get(), stream, 0) == 0;
  const Sint64 size = SDL_RWtell(stream);
  SDL_RWclose(stream);
  if (!saved || size <= 0) {
    error = SDL_GetError();
    return {};
  }
  bytes.resize(static_cast<std::size_t>(size));
  return bytes;
}
