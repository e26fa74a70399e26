/*
 * Checks kitKeyCode, which maps an SDL scan code to a DirectInput key number that indexes the
 * kKeyCount key table. The game's own keys must match their keycode constants, a spread of other
 * keys must give fixed numbers, keys with no number must give 0, and a sweep over every scan code
 * checks the mapping as a whole.
 */
#include "platform/scan_codes.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "platform/kit.h"

namespace {

struct KeyCase {
  SDL_Scancode scancode;
  int32_t code;
};

// Prints the case as plain numbers, so a failing parameter can be read in gtest's output.
std::ostream& operator<<(std::ostream& out, const KeyCase& key) {
  return out << "SDL " << static_cast<int>(key.scancode) << " to " << key.code;
}

class KitKeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KitKeyCodeTest, MapsToTheDirectInputNumber) {
  EXPECT_EQ(kitKeyCode(GetParam().scancode), GetParam().code)
      << SDL_GetScancodeName(GetParam().scancode);
}

INSTANTIATE_TEST_SUITE_P(KeysOfTheGame, KitKeyCodeTest,
                         ::testing::Values(KeyCase{SDL_SCANCODE_ESCAPE, keycode::kEscape},
                                           KeyCase{SDL_SCANCODE_R, keycode::kR},
                                           KeyCase{SDL_SCANCODE_P, keycode::kP},
                                           KeyCase{SDL_SCANCODE_RETURN, keycode::kEnter},
                                           KeyCase{SDL_SCANCODE_Z, keycode::kZ},
                                           KeyCase{SDL_SCANCODE_X, keycode::kX},
                                           KeyCase{SDL_SCANCODE_UP, keycode::kUp},
                                           KeyCase{SDL_SCANCODE_LEFT, keycode::kLeft},
                                           KeyCase{SDL_SCANCODE_RIGHT, keycode::kRight},
                                           KeyCase{SDL_SCANCODE_DOWN, keycode::kDown}));

INSTANTIATE_TEST_SUITE_P(
    OtherKeys, KitKeyCodeTest,
    ::testing::Values(KeyCase{SDL_SCANCODE_1, 2}, KeyCase{SDL_SCANCODE_0, 11},
                      KeyCase{SDL_SCANCODE_A, 30}, KeyCase{SDL_SCANCODE_L, 38},
                      KeyCase{SDL_SCANCODE_M, 50}, KeyCase{SDL_SCANCODE_SPACE, 57},
                      KeyCase{SDL_SCANCODE_F1, 59}, KeyCase{SDL_SCANCODE_F10, 68},
                      KeyCase{SDL_SCANCODE_F11, 87}, KeyCase{SDL_SCANCODE_F12, 88},
                      KeyCase{SDL_SCANCODE_KP_0, 82}, KeyCase{SDL_SCANCODE_KP_ENTER, 156},
                      KeyCase{SDL_SCANCODE_RCTRL, 157}, KeyCase{SDL_SCANCODE_KP_DIVIDE, 181},
                      KeyCase{SDL_SCANCODE_RALT, 184}, KeyCase{SDL_SCANCODE_PAUSE, 197},
                      KeyCase{SDL_SCANCODE_DELETE, 211}, KeyCase{SDL_SCANCODE_APPLICATION, 221}));

// 0 stands for no number. SDL_NUM_SCANCODES, one past the last scan code, is included to show that
// an out-of-range value also gives 0.
INSTANTIATE_TEST_SUITE_P(KeysWithoutNumber, KitKeyCodeTest,
                         ::testing::Values(KeyCase{SDL_SCANCODE_UNKNOWN, 0},
                                           KeyCase{SDL_SCANCODE_F13, 0},
                                           KeyCase{SDL_SCANCODE_AUDIOPLAY, 0},
                                           KeyCase{SDL_NUM_SCANCODES, 0}));

// Walks every scan code below SDL_NUM_SCANCODES. Each nonzero number must be below kKeyCount and
// owned by one scan code only, and exactly 104 scan codes must have a number. emplace's second
// value is false when the number is already taken, and the failure message then names both keys.
TEST(KitKeyCodeTableTest, EveryNumberFitsTheKeyTableAndBelongsToOneKey) {
  std::map<int32_t, SDL_Scancode> owners;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    int32_t code = kitKeyCode(static_cast<SDL_Scancode>(scancode));
    if (code == 0) continue;
    EXPECT_LT(code, kKeyCount);
    auto [owner, fresh] = owners.emplace(code, static_cast<SDL_Scancode>(scancode));
    EXPECT_TRUE(fresh) << code << " belongs to " << SDL_GetScancodeName(owner->second) << " and "
                       << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  }
  EXPECT_EQ(owners.size(), 104u);
}

}  // namespace
