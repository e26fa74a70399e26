/*
 * Wraps libwebp's animation encoder. The encoder is made with endless looping and an opaque black
 * background. When it cannot be made, add and finish fail and error() says so. add compresses each
 * frame losslessly as it arrives. finish closes the timeline and assembles the file.
 */
#include "tools/replay/webp_animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

namespace {

WebPAnimEncoder* newEncoder(int width, int height) {
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) return nullptr;
  options.anim_params.loop_count = 0;  // for ever
  options.anim_params.bgcolor = 0xFF000000u;
  return WebPAnimEncoderNew(width, height, &options);
}

}  // namespace

WebpAnimation::WebpAnimation(int width, int height)
    : width_(width), height_(height), encoder_(newEncoder(width, height)) {}

WebpAnimation::~WebpAnimation() {
  if (encoder_ != nullptr) WebPAnimEncoderDelete(encoder_);
}

bool WebpAnimation::add(std::span<const uint32_t> argb, int startMs) {
  if (encoder_ == nullptr) return false;
  // A span of the wrong size is refused before libwebp sees it.
  if (argb.size() != static_cast<std::size_t>(width_) * height_) return false;
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return false;
  config.lossless = 1;
  // On the match screen's frames the default effort (method 4, quality 75)
  // takes three times as long for a file no smaller.
  config.method = 1;
  config.quality = 50;
  picture.use_argb = 1;
  picture.width = width_;
  picture.height = height_;
  // The encoder only reads the pixels it is given.
  picture.argb = const_cast<uint32_t*>(argb.data());
  picture.argb_stride = width_;
  return WebPAnimEncoderAdd(encoder_, &picture, startMs, &config) != 0;
}

std::vector<uint8_t> WebpAnimation::finish(int endMs) {
  // The null frame at endMs only marks when the last frame stops showing.
  if (encoder_ == nullptr || !WebPAnimEncoderAdd(encoder_, nullptr, endMs, nullptr)) return {};
  WebPData file;
  WebPDataInit(&file);
  if (!WebPAnimEncoderAssemble(encoder_, &file)) return {};
  // Copied out because WebPDataClear frees libwebp's buffer.
  std::vector<uint8_t> bytes(file.bytes, file.bytes + file.size);
  WebPDataClear(&file);
  return bytes;
}

std::string WebpAnimation::error() const {
  if (encoder_ == nullptr) return "cannot start the WebP encoder";
  return WebPAnimEncoderGetError(encoder_);
}
