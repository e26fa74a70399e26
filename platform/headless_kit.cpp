/*
 * Implements the scripted, windowless kit. Script setters fill per-frame maps, and processMessages
 * advances the frame counter and applies whatever is scheduled for that frame. Every draw, blend,
 * sound and sleep call is appended to calls_; image, box and text draws also reach the canvas, but
 * only while rendering is on. flip copies the canvas into shownFrame_, which pixel and savePng
 * read. The clock moves only by scripted work and by sleepMs.
 */
#include "platform/headless_kit.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/canvas.h"

namespace {

// A RIFF file of the WAVE form: "RIFF", the size, "WAVE".
bool isWaveFile(const std::string& path) {
  // A file shorter than the 12-byte header fails the read and counts as not a wave file.
  std::ifstream file(path, std::ios::binary);
  std::array<char, 12> header{};
  if (!file.read(header.data(), header.size())) return false;
  return std::memcmp(header.data(), "RIFF", 4) == 0 &&
         std::memcmp(header.data() + 8, "WAVE", 4) == 0;
}

// The set is ordered, so its smallest frame decides: failMessages(3) makes frame 3 and every later
// frame return -1.
bool reached(const std::set<int32_t>& frames, int32_t frame) {
  return !frames.empty() && *frames.begin() <= frame;
}

}  // namespace

HeadlessKit::HeadlessKit() : canvas_(std::make_unique<Canvas>()) {}

HeadlessKit::~HeadlessKit() = default;

void HeadlessKit::holdKeys(int32_t frame, std::set<int32_t> keysDown) {
  // A second call for the same frame replaces the earlier set rather than merging with it.
  keyScript_[frame] = std::move(keysDown);
}

void HeadlessKit::holdPad(int32_t frame, PadState pad) {
  padScript_[frame] = pad;
}

void HeadlessKit::dropFiles(int32_t frame, std::vector<std::string> paths) {
  // Unlike keys, several calls for one frame append in call order.
  auto& listed = dropScript_[frame];
  listed.insert(listed.end(), std::make_move_iterator(paths.begin()),
                std::make_move_iterator(paths.end()));
}

void HeadlessKit::requestClose(int32_t frame) {
  closeFrames_.insert(frame);
}

void HeadlessKit::failMessages(int32_t frame) {
  messageFailures_.insert(frame);
}

void HeadlessKit::failClear(int32_t frame) {
  clearFailures_.insert(frame);
}

void HeadlessKit::addWork(int32_t frame, uint32_t milliseconds) {
  // Repeated calls for one frame add up: 10 then 5 gives 15 ms.
  workScript_[frame] += milliseconds;
}

std::string HeadlessKit::imageName(int32_t handle) const {
  auto found = imageNames_.find(handle);
  return found == imageNames_.end() ? std::string() : found->second;
}

void HeadlessKit::enableRendering(bool on) {
  rendering_ = on;
  // The buffer is allocated on the first enable and kept when rendering is switched off, so the
  // last frame stays readable; it is opaque black (0xFF000000) until the first flip.
  if (on && shownFrame_.empty()) {
    shownFrame_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u);
  }
}

uint32_t HeadlessKit::pixel(int32_t x, int32_t y) const {
  if (shownFrame_.empty() || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return shownFrame_[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFF;
}

bool HeadlessKit::savePng(const std::string& path) const {
  if (shownFrame_.empty()) return false;
  // SDL wraps shownFrame_'s pixels rather than copying them; each row is 640 × 4 bytes of ARGB.
  SurfacePtr frame(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(shownFrame_.data()),
                                                      kScreenWidth, kScreenHeight, 32,
                                                      kScreenWidth * 4, SDL_PIXELFORMAT_ARGB8888));
  return frame && IMG_SavePNG(frame.get(), path.c_str()) == 0;
}

// There is no window to configure.
void HeadlessKit::configure(const WindowSettings&) {}

int32_t HeadlessKit::init() {
  return failInit_ ? -1 : 0;
}

int32_t HeadlessKit::selectBackBuffer() {
  return 0;
}

int32_t HeadlessKit::processMessages() {
  ++frame_;
  // Lookup is by the exact frame; a scripted state lingers afterwards because keysDown_ and
  // padHeld_ are only ever replaced, never reset.
  if (auto keys = keyScript_.find(frame_); keys != keyScript_.end()) keysDown_ = keys->second;
  if (auto pad = padScript_.find(frame_); pad != padScript_.end()) padHeld_ = pad->second;
  // Drops scheduled for a frame on which drops are not accepted are discarded, not kept for later.
  if (auto drops = dropScript_.find(frame_); drops != dropScript_.end() && acceptingDrops_) {
    for (const std::string& path : drops->second) dropped_.add(path);
  }
  if (closeFrames_.count(frame_) != 0) closeRequested_ = true;
  if (auto work = workScript_.find(frame_); work != workScript_.end()) clock_ += work->second;
  return reached(messageFailures_, frame_) ? -1 : 0;
}

int32_t HeadlessKit::clearScreen() {
  record(CallKind::Clear);
  if (reached(clearFailures_, frame_)) return -1;
  // The call is logged above even when the clear then fails.
  if (rendering_) canvas_->clear();
  return 0;
}

bool HeadlessKit::closeRequested() const {
  return closeRequested_;
}

void HeadlessKit::flip() {
  record(CallKind::Flip);
  if (!rendering_) return;
  const SDL_Surface* screen = canvas_->surface();
  // Copied row by row because the surface's pitch may be wider than 640 × 4 bytes, while
  // shownFrame_ is packed tightly.
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    const auto* row = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch;
    std::memcpy(&shownFrame_[static_cast<size_t>(y) * kScreenWidth], row, kScreenWidth * 4);
  }
}

void HeadlessKit::end() {
  // Image and sound names go, but the call log, script and last frame stay for inspection after
  // the game ends.
  ended_ = true;
  canvas_->releaseAllImages();
  imageNames_.clear();
  soundNames_.clear();
  dropped_.clear();
}

uint32_t HeadlessKit::nowMs() {
  return clock_;
}

void HeadlessKit::sleepMs(int32_t milliseconds) {
  // The requested length is logged even when zero or negative; only a positive one advances the
  // virtual clock.
  record(CallKind::Sleep).handle = milliseconds;
  if (milliseconds > 0) clock_ += static_cast<uint32_t>(milliseconds);
}

void HeadlessKit::keyState(uint8_t (&keys)[kKeyCount]) {
  std::fill(std::begin(keys), std::end(keys), 0);
  for (int32_t key : keysDown_) {
    if (key >= 0 && key < kKeyCount) keys[key] = 1;
  }
  addPadKeys(padHeld_, keys);
}

int32_t HeadlessKit::loadImage(const std::string& path) {
  int32_t handle = canvas_->loadImage(path);
  // Only a successful load gets a name, so drawing a handle that failed logs an empty name.
  if (handle != -1) imageNames_[handle] = path;
  return handle;
}

int32_t HeadlessKit::loadImageCells(const std::string& path, int32_t count, int32_t across,
                                    int32_t down, int32_t cellWidth, int32_t cellHeight,
                                    int32_t* handles) {
  if (!canvas_->loadImageCells(path, count, across, down, cellWidth, cellHeight, handles)) {
    return -1;
  }
  // Each cell's name is the path, "#" and its index: the third cell of "a.png" is "a.png#2".
  for (int32_t i = 0; i < count; ++i) imageNames_[handles[i]] = path + "#" + std::to_string(i);
  return 0;
}

void HeadlessKit::releaseImage(int32_t handle) {
  canvas_->releaseImage(handle);
  imageNames_.erase(handle);
}

void HeadlessKit::drawImage(int32_t x, int32_t y, int32_t handle) {
  KitCall& call = record(CallKind::Image);
  call.x1 = x;
  call.y1 = y;
  call.handle = handle;
  // The name is looked up when drawing, so a released handle is logged with an empty name.
  call.text = imageName(handle);
  if (rendering_) canvas_->drawImage(x, y, handle);
}

void HeadlessKit::drawStretched(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t handle) {
  KitCall& call = recordArea(CallKind::Stretched, x1, y1, x2, y2);
  call.handle = handle;
  call.text = imageName(handle);
  if (rendering_) canvas_->drawStretched(x1, y1, x2, y2, handle);
}

void HeadlessKit::setBlend(BlendMode mode, int32_t strength) {
  KitCall& call = record(CallKind::Blend);
  call.handle = strength;
  call.blend = mode;
  // The blend reaches the canvas even when not rendering, so the canvas has it if rendering is
  // switched on later.
  canvas_->setBlend(mode, strength);
}

void HeadlessKit::fillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
  recordArea(CallKind::Box, x1, y1, x2, y2).colour = colour;
  if (rendering_) canvas_->fillBox(x1, y1, x2, y2, colour);
}

void HeadlessKit::drawText(int32_t x, int32_t y, Colour colour, std::string_view text) {
  KitCall& call = record(CallKind::Text);
  call.x1 = x;
  call.y1 = y;
  call.colour = colour;
  call.text = text;
  if (rendering_) canvas_->drawText(x, y, colour, text);
}

int32_t HeadlessKit::loadSound(const std::string& path) {
  // Only the RIFF/WAVE header is checked; the sound data is never decoded.
  if (!isWaveFile(path)) return -1;
  // Sounds count from 1 in their own series, so a sound and an image can have the same number.
  int32_t handle = nextHandle_++;
  soundNames_[handle] = path;
  return handle;
}

void HeadlessKit::playSound(int32_t handle) {
  auto found = soundNames_.find(handle);
  KitCall& call = record(CallKind::Sound);
  call.handle = handle;
  if (found != soundNames_.end()) call.text = found->second;
}

KitCall& HeadlessKit::record(CallKind kind) {
  // The returned reference holds only until the next record, since emplace_back may reallocate
  // calls_.
  KitCall& call = calls_.emplace_back();
  call.kind = kind;
  return call;
}

KitCall& HeadlessKit::recordArea(CallKind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  KitCall& call = record(kind);
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  return call;
}

void HeadlessKit::acceptDrops(bool on) {
  acceptingDrops_ = on;
}

int32_t HeadlessKit::droppedCount() {
  return dropped_.count();
}

bool HeadlessKit::takeDropped(std::string& path) {
  return dropped_.takeNewest(path);
}

void HeadlessKit::forgetDropped() {
  dropped_.clear();
}
