#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct WebPAnimEncoder;

// An endlessly looping animated WebP whose frames are stored losslessly.
// Each frame is compressed as it is added (only as the part that changed),
// so memory holds the compressed file and not the pictures.
class WebpAnimation {
 public:
  WebpAnimation(int width, int height);
  ~WebpAnimation();
  WebpAnimation(const WebpAnimation&) = delete;
  WebpAnimation& operator=(const WebpAnimation&) = delete;

  // `argb`: width x height pixels 0xAARRGGBB, row by row, shown from
  // `startMs` on, which must grow from frame to frame. False when the
  // encoder fails; `error()` then says why.
  bool add(std::span<const uint32_t> argb, int startMs);
  // The whole file, the last frame shown until `endMs`; empty when the
  // encoder fails.
  std::vector<uint8_t> finish(int endMs);
  std::string error() const;

 private:
  int width_;
  int height_;
  WebPAnimEncoder* encoder_;
};
