/*
 * Checks the result overlay drawMatch adds when exactly one player has status Lost; Chaining
 * counts as not lost, and two losers or none draw nothing. The winner's field is shaded and gets
 * the win image, then the loser's field is shaded and gets the lose image. Both images are drawn
 * 30 pixels below the field top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "shell/match_screen.h"
#include "tests/shell/screen_fixture.h"

namespace {

using ResultOverlayTest = ScreenTest;
using Lines = std::vector<std::string>;

// Each shade turns on alpha blending at 128, covers one field's 180x420 area in black and turns
// blending off again.
const Lines kShadeLeft = {"blend alpha 128", "box 50,60-230,480 #000000", "blend none 0"};
const Lines kShadeRight = {"blend alpha 128", "box 410,60-590,480 #000000", "blend none 0"};

Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The overlay comes between the names and the ojama counters.
TEST_F(ResultOverlayTest, OnlyASingleLoserDecidesTheMatch) {
  using enum PlayerStatus;
  const struct {
    PlayerStatus first;
    PlayerStatus second;
    Lines overlay;
  } cases[] = {
      {Ready, Lost, joined({kShadeLeft, {"image win 50,90"}, kShadeRight, {"image lose 410,90"}})},
      {Chaining, Lost,
       joined({kShadeLeft, {"image win 50,90"}, kShadeRight, {"image lose 410,90"}})},
      {Lost, Ready, joined({kShadeRight, {"image win 410,90"}, kShadeLeft, {"image lose 50,90"}})},
      {Lost, Lost, {}},
      {Ready, Chaining, {}},
  };
  GameState game;
  for (const auto& c : cases) {
    game.core.status = {c.first, c.second};
    kit.clearCalls();
    drawMatch(game);
    const Lines calls = drawn();
    // With no names set, player 2's name shows as "-"; the calls between that line and the 0:0
    // counter line are the overlay alone.
    const auto names = std::find(calls.begin(), calls.end(), "text 410,10 #ff0000 2P:-");
    const auto counters = std::find(calls.begin(), calls.end(), "text 270,10 #ff0000 0:0");
    ASSERT_LT(names, counters);
    EXPECT_EQ(Lines(names + 1, counters), c.overlay)
        << static_cast<int>(c.first) << " vs " << static_cast<int>(c.second);
  }
}

}  // namespace
