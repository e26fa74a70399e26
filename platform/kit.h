#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The game kit: the only way the game reaches the window, the clock, the
// keyboard, pictures, text, sounds and dropped files. One backend is in use
// at a time; the game talks to it through kit().

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kKeyCount = 256;

// Key scan codes (the DirectInput numbering).
namespace keycode {
constexpr int32_t kEscape = 1;
constexpr int32_t kR = 19;
constexpr int32_t kP = 25;
constexpr int32_t kEnter = 28;
constexpr int32_t kZ = 44;
constexpr int32_t kX = 45;
constexpr int32_t kUp = 200;
constexpr int32_t kLeft = 203;
constexpr int32_t kRight = 205;
constexpr int32_t kDown = 208;
}  // namespace keycode

// 0xRRGGBB.
using Colour = uint32_t;
constexpr Colour makeColour(int32_t red, int32_t green, int32_t blue) {
  return (static_cast<Colour>(red & 0xFF) << 16) | (static_cast<Colour>(green & 0xFF) << 8) |
         static_cast<Colour>(blue & 0xFF);
}

enum class BlendMode { None, Alpha };

// How the window behaves; set before init.
struct WindowSettings {
  std::string title;
  bool allowSeveralInstances = true;
  bool runWhileInactive = true;
  bool windowed = true;
  bool kitLogFile = false;
  bool closeButtonOnlyRecorded = true;
};

class Kit {
 public:
  virtual ~Kit() = default;

  // Window and frame.
  virtual void configure(const WindowSettings& settings) = 0;
  virtual int32_t init() = 0;              // creates the window and drawing surface; -1 on failure
  virtual int32_t selectBackBuffer() = 0;  // 0 on success
  virtual int32_t processMessages() = 0;   // 0 while the window exists
  virtual int32_t clearScreen() = 0;       // fills the back buffer with black; 0 on success
  virtual bool closeRequested() const = 0;
  virtual void flip() = 0;
  virtual void end() = 0;

  // Time.
  virtual uint32_t nowMs() = 0;
  virtual void sleepMs(int32_t milliseconds) = 0;

  // Keyboard: 1 for every key down, 0 for every other, by scan code.
  virtual void keyState(uint8_t (&keys)[kKeyCount]) = 0;

  // Images: handles, -1 when missing or unreadable.
  virtual int32_t loadImage(const std::string& path) = 0;
  // Cuts the image into cells left to right, top to bottom; 0, or -1 when
  // the file is missing (every handle is then -1).
  virtual int32_t loadImageCells(const std::string& path, int32_t count, int32_t across,
                                 int32_t down, int32_t cellWidth, int32_t cellHeight,
                                 int32_t* handles) = 0;
  virtual void releaseImage(int32_t handle) = 0;

  // Drawing into the back buffer; images keep their transparency.
  virtual void drawImage(int32_t x, int32_t y, int32_t handle) = 0;
  virtual void drawStretched(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t handle) = 0;
  virtual void setBlend(BlendMode mode, int32_t strength) = 0;
  virtual void fillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Colour colour) = 0;
  virtual void drawText(int32_t x, int32_t y, Colour colour, std::string_view text) = 0;

  // Sounds: handles, -1 when missing; played once from the start in the
  // background, several at once.
  virtual int32_t loadSound(const std::string& path) = 0;
  virtual void playSound(int32_t handle) = 0;

  // Files dropped on the window.
  virtual void acceptDrops(bool on) = 0;
  virtual int32_t droppedCount() = 0;
  // The most recently dropped path not yet taken; false when none.
  virtual bool takeDropped(std::string& path) = 0;
  virtual void forgetDropped() = 0;
};

void useKit(Kit* kit);
Kit& kit();

// Formatted text at (x, y), printf-style.
[[gnu::format(printf, 4, 5)]] void drawFormat(int32_t x, int32_t y, Colour colour,
                                              const char* format, ...);
