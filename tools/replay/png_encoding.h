#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The bytes of a PNG file of `width` x `height` pixels 0xAARRGGBB, row by
// row, as the headless kit saves its frames; empty when encoding fails,
// `error` then says why.
std::vector<uint8_t> encodePng(std::span<const uint32_t> argb, int width, int height,
                               std::string& error);
