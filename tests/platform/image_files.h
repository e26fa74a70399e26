#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "platform/surface.h"
#include "tests/support/scratch_folder.h"

// Gives each test a fresh temporary folder and writes small PNG files into it.
class ImageFilesTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (folder_.path() / name).string(); }

  // A PNG whose pixel (x, y) is argbAt(x, y), given as 0xAARRGGBB.
  std::string writePng(const std::string& name, int32_t width, int32_t height,
                       const std::function<uint32_t(int32_t, int32_t)>& argbAt) const {
    SurfacePtr image = makeSurface(width, height);
    EXPECT_TRUE(image);
    for (int32_t y = 0; y < height; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
      for (int32_t x = 0; x < width; ++x) row[x] = argbAt(x, y);
    }
    std::string file = path(name);
    EXPECT_EQ(IMG_SavePNG(image.get(), file.c_str()), 0) << SDL_GetError();
    return file;
  }

  std::string writeFile(const std::string& name, const std::string& bytes) const {
    std::string file = path(name);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  ScratchFolder folder_;
};
