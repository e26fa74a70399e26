/*
 * Implements the kit on a real SDL window. Drawing goes to the Canvas in memory; flip uploads it
 * to a streaming texture scaled to the window. processMessages drains SDL's events each frame for
 * close requests, full-screen keys, gamepads and file drops, and keyState combines the keyboard,
 * minus withheld keys, with the gamepads. Any failure in init tears down through end.
 */
#include "platform/sdl_kit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/canvas.h"
#include "platform/scan_codes.h"
#include "platform/sound_player.h"

SdlKit::SdlKit() : canvas_(std::make_unique<Canvas>()), sounds_(std::make_unique<SoundPlayer>()) {}

SdlKit::~SdlKit() {
  end();
}

void SdlKit::configure(const WindowSettings& settings) {
  settings_ = settings;
}

namespace {

// SDL falls back to an invisible window when there is no display; the game
// must fail instead. Kept as SDL orders them: a driver named in SDL_VIDEODRIVER
// still wins.
void onlyVisibleVideoDrivers() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string_view name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
}

}  // namespace

int32_t SdlKit::init() {
  onlyVisibleVideoDrivers();
  // sdlStarted_ is set only after SDL_Init succeeds, so end calls SDL_Quit only when SDL was
  // started.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  sdlStarted_ = true;
  // The keyboard alone still plays when gamepads cannot be used.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "error: gamepads cannot be used: %s\n", SDL_GetError());
  }
  // Full screen uses the desktop's own mode rather than changing the display mode.
  Uint32 flags = SDL_WINDOW_RESIZABLE | (settings_.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                             SDL_WINDOWPOS_UNDEFINED, kScreenWidth, kScreenHeight, flags);
  if (window_ == nullptr) return fail("cannot open the window");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // First the default renderer, and if that cannot be created, SDL's software renderer.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return fail("cannot create a renderer");
  // SDL scales the 640 × 480 picture to fit the window with its proportions kept, leaving bars on
  // the rest.
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (texture_ == nullptr) return fail("cannot create the screen texture");
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  // Only files are taken, and only while the game asks for them.
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
  SDL_EventState(SDL_DROPBEGIN, SDL_DISABLE);
  SDL_EventState(SDL_DROPCOMPLETE, SDL_DISABLE);
  // A drop choice made before init takes effect only here, since applyDropAcceptance does nothing
  // until SDL has started.
  applyDropAcceptance();
  sounds_->open();
  closeRequested_ = false;
  return 0;
}

int32_t SdlKit::fail(const char* what) {
  std::fprintf(stderr, "tamadrop: %s: %s\n", what, SDL_GetError());
  // end releases whatever init made so far, so a failed init leaves nothing open.
  end();
  return -1;
}

int32_t SdlKit::selectBackBuffer() {
  return window_ != nullptr ? 0 : -1;
}

int32_t SdlKit::processMessages() {
  // Once the window is closed, every later call returns -1 without reading SDL's queue.
  if (window_ == nullptr) return -1;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        // Both close events only set the flag; whether the window goes is decided below.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        break;
      case SDL_KEYDOWN:
        if (fullScreenKeys_.keyDown(event.key.keysym.scancode,
                                    static_cast<SDL_Keymod>(event.key.keysym.mod),
                                    event.key.repeat != 0)) {
          switchFullScreen();
        }
        break;
      case SDL_KEYUP:
        fullScreenKeys_.keyUp(event.key.keysym.scancode);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        gamepads_.plugged(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // Here which is the joystick instance id, not the device index of the added event.
        gamepads_.pulled(event.cdevice.which);
        break;
      case SDL_DROPFILE:
        // SDL allocates the path; it is freed whether or not it was kept, after DroppedFiles has
        // its own std::string copy.
        if (acceptingDrops_ && event.drop.file != nullptr) dropped_.add(event.drop.file);
        SDL_free(event.drop.file);
        break;
      default:
        break;
    }
  }
  // With closeButtonOnlyRecorded false, a close request destroys the window at once and this call
  // returns -1; otherwise the game decides through closeRequested.
  if (closeRequested_ && !settings_.closeButtonOnlyRecorded) closeWindow();
  return window_ != nullptr ? 0 : -1;
}

// The picture keeps its proportions at any size (see init), so only the
// window changes.
void SdlKit::switchFullScreen() {
  // Any full-screen flag, desktop or real mode, counts as full, and switching then goes back to a
  // window.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "error: cannot switch between the window and full screen: %s\n",
                 SDL_GetError());
  }
}

int32_t SdlKit::clearScreen() {
  canvas_->clear();
  return 0;
}

bool SdlKit::closeRequested() const {
  return closeRequested_;
}

void SdlKit::flip() {
  if (texture_ == nullptr) return;
  SDL_Surface* screen = canvas_->surface();
  SDL_UpdateTexture(texture_, nullptr, screen->pixels, screen->pitch);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing first paints the bars around the scaled picture black.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlKit::end() {
  // end runs from fail, the destructor and the game, so it may run several times; nulled pointers
  // and the cleared sdlStarted_ keep later passes from freeing twice.
  sounds_->close();
  canvas_->releaseAllImages();
  dropped_.clear();
  gamepads_.closeAll();
  // Withheld keys are forgotten, so no key stays hidden after a restart.
  fullScreenKeys_ = FullScreenKeys();
  closeWindow();
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
}

void SdlKit::closeWindow() {
  // Destroyed in reverse order of creation: texture, renderer, window.
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

uint32_t SdlKit::nowMs() {
  return SDL_GetTicks();
}

void SdlKit::sleepMs(int32_t milliseconds) {
  if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

void SdlKit::keyState(uint8_t (&keys)[kKeyCount]) {
  std::fill(std::begin(keys), std::end(keys), 0);
  if (!sdlStarted_) return;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (state[scancode] == 0) continue;
    if (fullScreenKeys_.withheld(static_cast<SDL_Scancode>(scancode))) continue;
    int32_t code = kitKeyCode(static_cast<SDL_Scancode>(scancode));
    // Keys with no kit number map to 0 and are skipped, so entry 0 is never set from the keyboard.
    if (code > 0 && code < kKeyCount) keys[code] = 1;
  }
  gamepads_.addHeldKeys(keys);
}

int32_t SdlKit::loadImage(const std::string& path) {
  return canvas_->loadImage(path);
}

int32_t SdlKit::loadImageCells(const std::string& path, int32_t count, int32_t across, int32_t down,
                               int32_t cellWidth, int32_t cellHeight, int32_t* handles) {
  return canvas_->loadImageCells(path, count, across, down, cellWidth, cellHeight, handles) ? 0
                                                                                            : -1;
}

void SdlKit::releaseImage(int32_t handle) {
  canvas_->releaseImage(handle);
}

void SdlKit::drawImage(int32_t x, int32_t y, int32_t handle) {
  canvas_->drawImage(x, y, handle);
}

void SdlKit::drawStretched(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t handle) {
  canvas_->drawStretched(x1, y1, x2, y2, handle);
}

void SdlKit::setBlend(BlendMode mode, int32_t strength) {
  canvas_->setBlend(mode, strength);
}

void SdlKit::fillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) {
  canvas_->fillBox(x1, y1, x2, y2, colour);
}

void SdlKit::drawText(int32_t x, int32_t y, Colour colour, std::string_view text) {
  canvas_->drawText(x, y, colour, text);
}

int32_t SdlKit::loadSound(const std::string& path) {
  return sounds_->load(path);
}

void SdlKit::playSound(int32_t handle) {
  sounds_->play(handle);
}

void SdlKit::acceptDrops(bool on) {
  acceptingDrops_ = on;
  applyDropAcceptance();
}

void SdlKit::applyDropAcceptance() {
  // Before SDL starts the choice is only stored; when off, SDL discards file-drop events itself.
  if (sdlStarted_) SDL_EventState(SDL_DROPFILE, acceptingDrops_ ? SDL_ENABLE : SDL_DISABLE);
}

int32_t SdlKit::droppedCount() {
  return dropped_.count();
}

bool SdlKit::takeDropped(std::string& path) {
  return dropped_.takeNewest(path);
}

void SdlKit::forgetDropped() {
  dropped_.clear();
}
