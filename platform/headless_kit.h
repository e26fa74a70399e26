#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dropped_files.h"
#include "platform/gamepad_keys.h"
#include "platform/kit.h"

class Canvas;

// What the game asked the kit to do, in order.
enum class CallKind { Clear, Flip, Image, Stretched, Blend, Box, Text, Sound, Sleep };

struct KitCall {
  CallKind kind;
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  int32_t handle = -1;  // image or sound; for Blend the strength, for Sleep the milliseconds
  Colour colour = 0;
  BlendMode blend = BlendMode::None;
  std::string text;  // Text: the text; Image, Stretched and Sound: the asset's name
};

// A kit with no window, for tests and tools. It records every call, plays
// scripted keys, a gamepad, drops and close requests frame by frame on a
// virtual clock, and can render frames into pixels.
//
// A frame begins with processMessages(); frame numbers start at 1. Scripted
// states take effect from their frame on.
class HeadlessKit : public Kit {
 public:
  HeadlessKit();
  ~HeadlessKit() override;

  // Script.
  void holdKeys(int32_t frame, std::set<int32_t> keysDown);
  // What a gamepad holds, beside the keys.
  void holdPad(int32_t frame, PadState pad);
  // Listed in this order; lost, as on a real window, unless drops are
  // accepted when the frame begins.
  void dropFiles(int32_t frame, std::vector<std::string> paths);
  void requestClose(int32_t frame);
  void failMessages(int32_t frame);
  void failClear(int32_t frame);
  void failInit(bool fail) { failInit_ = fail; }
  // Milliseconds of work that pass during the given frame.
  void addWork(int32_t frame, uint32_t milliseconds);

  // Observation.
  int32_t frame() const { return frame_; }
  const std::vector<KitCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  // "data/zeru.png#2" for the third cell of a sheet, the path for a whole image.
  std::string imageName(int32_t handle) const;
  bool acceptingDrops() const { return acceptingDrops_; }
  bool ended() const { return ended_; }

  // Rendering into pixels (off unless enabled; needs the images' pixels).
  void enableRendering(bool on);
  uint32_t pixel(int32_t x, int32_t y) const;  // 0xRRGGBB of the last flipped frame
  // The last flipped frame, row by row, while rendering; empty otherwise.
  const std::vector<uint32_t>& shownFrame() const { return shownFrame_; }
  bool savePng(const std::string& path) const;

  // Kit.
  void configure(const WindowSettings& settings) override;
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
  KitCall& record(CallKind kind);
  KitCall& recordArea(CallKind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // See headless_kit.cpp.
  bool failInit_ = false;
  bool ended_ = false;
  bool acceptingDrops_ = false;
  bool closeRequested_ = false;
  int32_t frame_ = 0;
  uint32_t clock_ = 0;
  std::vector<KitCall> calls_;
  std::map<int32_t, std::set<int32_t>> keyScript_;
  std::map<int32_t, PadState> padScript_;
  std::map<int32_t, std::vector<std::string>> dropScript_;
  std::map<int32_t, uint32_t> workScript_;
  std::set<int32_t> closeFrames_;
  std::set<int32_t> messageFailures_;
  std::set<int32_t> clearFailures_;
  std::set<int32_t> keysDown_;
  PadState padHeld_;
  DroppedFiles dropped_;
  std::map<int32_t, std::string> imageNames_;
  std::map<int32_t, std::string> soundNames_;
  int32_t nextHandle_ = 1;  // sounds; images take the canvas's handles
  bool rendering_ = false;
  std::vector<uint32_t> shownFrame_;  // ARGB of the last flipped frame while rendering
  std::unique_ptr<Canvas> canvas_;
};
