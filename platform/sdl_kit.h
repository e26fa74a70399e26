#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dropped_files.h"
#include "platform/full_screen_keys.h"
#include "platform/gamepads.h"
#include "platform/kit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
class Canvas;
class SoundPlayer;

// The kit of the real program: an SDL window that shows the 640 × 480 back
// buffer scaled to fit, letterboxed, and switches to full screen and back on
// F11 or Alt+Enter; the keyboard and any gamepads together as the keys;
// SDL_mixer sounds, silent when there is no audio device.
class SdlKit : public Kit {
 public:
  SdlKit();
  ~SdlKit() override;
  SdlKit(const SdlKit&) = delete;
  SdlKit& operator=(const SdlKit&) = delete;

  void configure(const WindowSettings& settings) override;
  // Writes the reason to standard error when it fails.
  int32_t init() override;
  int32_t selectBackBuffer() override;
  int32_t processMessages() override;
  int32_t clearScreen() override;
  bool closeRequested() const override;
  void flip() override;
  void end() override;
  uint32_t nowMs() override;
  void sleepMs(int32_t milliseconds) override;
  void keyState(uint8_t (&keys)[kKeyCount]) override;
  int32_t loadImage(const std::string& path) override;
  int32_t loadImageCells(const std::string& path, int32_t count, int32_t across, int32_t down,
                         int32_t cellWidth, int32_t cellHeight, int32_t* handles) override;
  void releaseImage(int32_t handle) override;
  void drawImage(int32_t x, int32_t y, int32_t handle) override;
  void drawStretched(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t handle) override;
  void setBlend(BlendMode mode, int32_t strength) override;
  void fillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) override;
  void drawText(int32_t x, int32_t y, Colour colour, std::string_view text) override;
  int32_t loadSound(const std::string& path) override;
  void playSound(int32_t handle) override;
  void acceptDrops(bool on) override;
  int32_t droppedCount() override;
  bool takeDropped(std::string& path) override;
  void forgetDropped() override;

 private:
  int32_t fail(const char* what);
  void applyDropAcceptance();
  void closeWindow();
  void switchFullScreen();

  WindowSettings settings_;
  bool sdlStarted_ = false;
  bool closeRequested_ = false;
  bool acceptingDrops_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<SoundPlayer> sounds_;
  DroppedFiles dropped_;
  FullScreenKeys fullScreenKeys_;
  Gamepads gamepads_;
};
