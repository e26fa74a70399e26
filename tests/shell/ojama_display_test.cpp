/*
 * Checks drawOjamaNotice, which turns a count into a row of ojama icons. Each icon is stretched to
 * 36x36 at y 20, starting at x 50 for player 1 or 410 for player 2. It also checks
 * drawOjamaCounters, which writes each player's counts. iconsAt turns the expected kinds and x
 * positions into the lines drawn() returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/match_screen.h"
#include "tests/shell/screen_fixture.h"

namespace {

using OjamaDisplayTest = ScreenTest;

struct Icon {
  int32_t kind;
  int32_t x;
};

std::vector<std::string> iconsAt(const std::vector<Icon>& icons) {
  std::vector<std::string> lines;
  for (const Icon& icon : icons) {
    lines.push_back("stretched ojama#" + std::to_string(icon.kind) + " " + std::to_string(icon.x) +
                    ",20-" + std::to_string(icon.x + 36) + ",56");
  }
  return lines;
}

// After an icon of kind 1 or above the next starts 28 pixels on, and after a kind-0 icon 20 on.
// The 5, 13 and 29 cases agree with kind 0 standing for 1 and kind 1 for 6, so 29 gives four
// kind-1 and five kind-0 icons. A count of 0 or below draws nothing.
TEST_F(OjamaDisplayTest, NoticeShowsTheLargestIconsThatFitTheWidth) {
  const struct {
    int32_t count;
    int32_t playerNumber;
    std::vector<Icon> icons;
  } cases[] = {
      {13, 1, {{1, 50}, {1, 78}, {0, 106}}},
      {13, 2, {{1, 410}, {1, 438}, {0, 466}}},
      // Six kind-5 icons use up the width before the kind-2, kind-1 and
      // kind-0 icons of the remaining 100.
      {2500, 1, {{5, 50}, {5, 78}, {5, 106}, {5, 134}, {5, 162}, {5, 190}}},
      {5, 1, {{0, 50}, {0, 70}, {0, 90}, {0, 110}, {0, 130}}},
      {29,
       1,
       {{1, 50}, {1, 78}, {1, 106}, {1, 134}, {0, 162}, {0, 182}, {0, 202}, {0, 222}, {0, 242}}},
      {735, 2, {{5, 410}, {4, 438}, {2, 466}, {0, 494}, {0, 514}, {0, 534}, {0, 554}, {0, 574}}},
      // The last icon drawn leaves a width of exactly 0; the next one is left out.
      {650, 1, {{5, 50}, {3, 78}, {2, 106}, {1, 134}, {1, 162}, {1, 190}, {0, 218}}},
      {0, 1, {}},
      {-4, 2, {}},
  };
  for (const auto& c : cases) {
    kit.clearCalls();
    drawOjamaNotice(c.count, c.playerNumber, assets);
    EXPECT_EQ(drawn(), iconsAt(c.icons)) << "count " << c.count << ", player " << c.playerNumber;
  }
}

TEST_F(OjamaDisplayTest, CountersShowIncomingThenPendingForEachPlayer) {
  GameCore core;
  core.incomingOjama = {7, 0};
  core.pendingOjama = {3, 12};
  // One line per player at x 270 and 340, reading incoming:pending, so player 1 shows 7:3.
  drawOjamaCounters(core);
  EXPECT_EQ(drawn(),
            (std::vector<std::string>{"text 270,10 #ff0000 7:3", "text 340,10 #ff0000 0:12"}));
}

}  // namespace
