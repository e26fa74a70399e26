// Usage: gamepad_match (in a folder with data/)
//
// The game as its main() runs it, on the real window and frame loop, with a
// virtual gamepad plugged in once the title menu shows and nothing else: the
// pad chooses "Player1 vs AI_01", plays the whole match with every control
// the game maps, and once the replay is saved goes back to the title menu
// and quits. After every frame it checks that the key hold counts the scenes
// read hold exactly the key of what the pad holds, counting up from 1, as a
// key on the keyboard would. Prints "gamepad turns: N" at the end; exits
// with 1 when a count was wrong or the match did not end.

#include <cstdio>
#include <deque>
#include <filesystem>
#include <iterator>
#include <vector>

#include "engine/match_media.h"
#include "game/scene_factory.h"
#include "platform/sdl_kit.h"
#include "shell/asset_media.h"
#include "shell/game_loop.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "tests/support/virtual_pad.h"

namespace {

constexpr int32_t kFramesBeforePlugging = 30;
constexpr int32_t kFramesBeforeGivingUp = 600;
constexpr int32_t kHeldFrames = 4;
constexpr int32_t kReleasedFrames = 4;
constexpr int32_t kTurnLimit = 60;

// One thing done on the pad and the key it must hold, 0 for none.
struct Press {
  const char* name;
  SDL_GameControllerButton button;  // SDL_CONTROLLER_BUTTON_INVALID: the stick
  SDL_GameControllerAxis axis;
  int16_t value;
  int32_t key;
};

constexpr Press button(const char* name, SDL_GameControllerButton which, int32_t key) {
  return {name, which, SDL_CONTROLLER_AXIS_INVALID, 0, key};
}

constexpr Press stick(const char* name, SDL_GameControllerAxis axis, int16_t value, int32_t key) {
  return {name, SDL_CONTROLLER_BUTTON_INVALID, axis, value, key};
}

const Press kStart = button("Start", SDL_CONTROLLER_BUTTON_START, keycode::kEnter);
const Press kBack = button("Back", SDL_CONTROLLER_BUTTON_BACK, keycode::kEscape);
const Press kPadUp = button("D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, keycode::kUp);
const Press kPadDown = button("D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, keycode::kDown);
const Press kPadLeft = button("D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, keycode::kLeft);
const Press kPadRight = button("D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keycode::kRight);
const Press kA = button("A", SDL_CONTROLLER_BUTTON_A, keycode::kX);
const Press kB = button("B", SDL_CONTROLLER_BUTTON_B, keycode::kZ);
const Press kX = button("X", SDL_CONTROLLER_BUTTON_X, keycode::kDown);
const Press kY = button("Y", SDL_CONTROLLER_BUTTON_Y, keycode::kP);
const Press kStickLeft = stick("stick left", SDL_CONTROLLER_AXIS_LEFTX, -32768, keycode::kLeft);
const Press kStickRight = stick("stick right", SDL_CONTROLLER_AXIS_LEFTX, 32767, keycode::kRight);
const Press kStickDown = stick("stick down", SDL_CONTROLLER_AXIS_LEFTY, 30000, keycode::kDown);
const Press kStickNudged = stick("stick nudged left", SDL_CONTROLLER_AXIS_LEFTX, -10000, 0);

// Each turn ends in a placement or a pass; the pair always goes back to the
// middle column upright, so that the stack there soon ends the match.
const std::vector<Press> kTurns[] = {
    {kPadLeft, kPadRight, kA, kB, kX},
    {kStickNudged, kStickRight, kStickLeft, kPadDown},
    {kY},
    {kStickDown},
};

bool replaySaved() {
  std::error_code error;
  return std::filesystem::is_directory("replay", error) &&
         !std::filesystem::is_empty("replay", error);
}

// Presses the pad frame by frame before each frame's messages are read.
class PadDrivenKit : public SdlKit {
 public:
  int32_t processMessages() override {
    checkHoldCounts();
    // SDL drops pad presses while the window does not have the focus.
    if (++frame_ >= kFramesBeforePlugging && !triedPlugging_) {
      if (SDL_GetKeyboardFocus() != nullptr) {
        plug();
      } else if (frame_ == kFramesBeforeGivingUp) {
        giveUp("the window never had the focus");
      }
    }
    if (plugged_) pressNext();
    return SdlKit::processMessages();
  }

  int32_t result() const {
    std::printf("gamepad turns: %d\n", turns_);
    return matchOver_ && wrongCounts_ == 0 ? 0 : 1;
  }

 private:
  void plug() {
    triedPlugging_ = true;
    plugged_ = pad_.plug();
    if (!plugged_) return giveUp(SDL_GetError());
    presses_ = {kStart, kPadDown, kStart};  // ローカルで対戦, Player1 vs AI_01
  }

  // Ends the game as the window's close button would.
  void giveUp(const char* why) {
    std::fprintf(stderr, "gamepad_match: cannot play: %s\n", why);
    triedPlugging_ = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }

  void pressNext() {
    if (held_ > 0 && held_ < kHeldFrames) {
      ++held_;
      return;
    }
    if (held_ == kHeldFrames) {
      release(presses_.front());
      presses_.pop_front();
      held_ = 0;
      released_ = 0;
    }
    if (++released_ <= kReleasedFrames) return;
    if (presses_.empty()) planMore();
    if (presses_.empty()) return;
    hold(presses_.front());
    held_ = 1;
  }

  void planMore() {
    if (leaving_) return;
    matchOver_ = replaySaved();
    if (matchOver_ || turns_ == kTurnLimit) {
      if (!matchOver_) std::fprintf(stderr, "gamepad_match: no end after %d turns\n", turns_);
      leaving_ = true;
      presses_ = {kBack, kBack, kPadUp, kStart};  // back to the title menu, 終了
      return;
    }
    const std::vector<Press>& turn = kTurns[turns_ % std::size(kTurns)];
    presses_.assign(turn.begin(), turn.end());
    ++turns_;
  }

  void hold(const Press& press) {
    if (press.button != SDL_CONTROLLER_BUTTON_INVALID) {
      pad_.setButton(press.button, true);
    } else {
      pad_.setAxis(press.axis, press.value);
    }
  }

  void release(const Press& press) {
    if (press.button != SDL_CONTROLLER_BUTTON_INVALID) {
      pad_.setButton(press.button, false);
    } else {
      pad_.setAxis(press.axis, 0);
    }
  }

  // The counts the last frame left: the held press's key at the number of
  // frames it has been held, every other key at 0.
  void checkHoldCounts() {
    const int32_t heldKey = held_ > 0 ? presses_.front().key : 0;
    for (int32_t key = 0; key < kKeyCount; ++key) {
      const int32_t expected = key == heldKey && key != 0 ? held_ : 0;
      if (keyHoldCount[key] == expected) continue;
      if (++wrongCounts_ <= 10) {
        std::fprintf(stderr, "gamepad_match: frame %d, %s: key %d held %d frames, expected %d\n",
                     frame_, held_ > 0 ? presses_.front().name : "nothing held", key,
                     keyHoldCount[key], expected);
      }
    }
  }

  VirtualPad pad_;
  bool triedPlugging_ = false;
  bool plugged_ = false;
  bool matchOver_ = false;
  bool leaving_ = false;
  int32_t frame_ = 0;
  int32_t turns_ = 0;
  int32_t held_ = 0;      // frames the front press has been held, 0 while released
  int32_t released_ = 0;  // frames since the last release
  int32_t wrongCounts_ = 0;
  std::deque<Press> presses_;
};

}  // namespace

int main() {
  useSceneFactory(createScene);
  PadDrivenKit kit;
  AssetMedia assetMedia;
  attachMatchMedia(&assetMedia);

  const int32_t status = runGame(kit);

  destroySceneManager();
  attachMatchMedia(nullptr);
  return status == 0 ? kit.result() : 1;
}
