/*
 * Draws one match frame from the game state and the asset table, back to front: background, both
 * fields, the steered and next pairs, scores, the frame image, ojama notices, names, the result,
 * the counters and the effects. cellX and cellY turn 1-based columns and rows into the top-left
 * pixel corners of 30-pixel cells, with player index 0 on the left and 1 on the right. Nothing is
 * cached, so each call reads only the state it is given.
 */
#include "shell/match_screen.h"

#include "base/outside_text.h"
#include "engine/steering.h"
#include "platform/kit.h"

namespace {

constexpr int32_t kCellSize = 30;
// Each right edge lies 180 px past its left edge, which is six cells of 30.
constexpr int32_t kFieldLeft[2] = {50, 410};
constexpr int32_t kFieldRight[2] = {230, 590};
constexpr int32_t kFieldTop = 60;
constexpr int32_t kShadeBottom = 480;
constexpr int32_t kResultImageY = 90;
constexpr int32_t kZeruCellOfOjama = 5;

constexpr Colour kRed = makeColour(255, 0, 0);
constexpr Colour kBlack = makeColour(0, 0, 0);

struct Point {
  int32_t x;
  int32_t y;
};

// Child cell above the axis cell, for the two next pairs of each player.
constexpr Point kNextPairChild[2][2] = {{{260, 120}, {290, 150}}, {{350, 120}, {320, 150}}};
constexpr Point kScorePosition[2] = {{260, 400}, {290, 430}};
constexpr Point kNamePosition[2] = {{50, 10}, {410, 10}};
constexpr Point kCounterPosition[2] = {{270, 10}, {340, 10}};

int32_t cellX(int32_t playerIndex, int32_t column) {
  // Column 1 of player index 0 is at x 50; column 3 of index 1 is at 410 + 60 = 470.
  return kFieldLeft[playerIndex] + kCellSize * (column - 1);
}
// Row 1 at y 420, row 13 at y 60 and the virtual row 14 at y 30.
int32_t cellY(int32_t row) {
  return kCellSize * (15 - row);
}

void drawSteeredPair(const GameState& game, int32_t playerIndex, const AssetTable& assets) {
  const PlayerControl& control = game.controls[playerIndex];
  const Pair pair = currentPair(game.core, playerIndex);
  // The child cell is at the axis cell's column and row plus the offset for the current rotation.
  const Offset child = childOffset(control.rotation);
  drawCell(cellX(playerIndex, control.column), cellY(control.row), pair.axisColour, assets);
  drawCell(cellX(playerIndex, control.column + child.column), cellY(control.row + child.row),
           pair.childColour, assets);
}

void drawNextPairs(const GameCore& core, int32_t playerIndex, const AssetTable& assets) {
  for (int32_t ahead = 1; ahead <= 2; ++ahead) {
    const Pair pair = upcomingPair(core, playerIndex, ahead);
    const Point child = kNextPairChild[playerIndex][ahead - 1];
    // Each next pair draws its child on top and its axis one cell below, at a fixed spot for how
    // far ahead the pair is.
    drawCell(child.x, child.y, pair.childColour, assets);
    drawCell(child.x, child.y + kCellSize, pair.axisColour, assets);
  }
}

void shadeField(int32_t playerIndex) {
  // Half-strength black covers the field from its top down to y 480, and blending is switched off
  // again afterwards.
  kit().setBlend(BlendMode::Alpha, 128);
  kit().fillBox(kFieldLeft[playerIndex], kFieldTop, kFieldRight[playerIndex], kShadeBottom, kBlack);
  kit().setBlend(BlendMode::None, 0);
}

void drawResult(const GameCore& core, const AssetTable& assets) {
  const MatchOutcome outcome = matchOutcome(core);
  // The images show only when one player has won; any other outcome leaves both fields unshaded.
  if (outcome != MatchOutcome::Player1Won && outcome != MatchOutcome::Player2Won) return;
  const int32_t winner = outcome == MatchOutcome::Player1Won ? 0 : 1;
  const int32_t loser = 1 - winner;
  shadeField(winner);
  kit().drawImage(kFieldLeft[winner], kResultImageY, assets.winImage);
  shadeField(loser);
  kit().drawImage(kFieldLeft[loser], kResultImageY, assets.loseImage);
}

struct OjamaIconKind {
  int32_t worth;
  int32_t kind;
};

// Largest first; the split is greedy.
constexpr OjamaIconKind kOjamaIconKinds[] = {{400, 5}, {300, 4}, {200, 3}, {30, 2}, {6, 1}, {1, 0}};

constexpr int32_t kNoticeTop = 20;
constexpr int32_t kNoticeIconSize = 36;
constexpr int32_t kNoticeWidthBudget = 65;

}  // namespace

void drawCell(int32_t x, int32_t y, int32_t code, const AssetTable& assets) {
  if (isColour(code)) {
    // Colour codes pick zeruCells from 0, so code 1 uses cell 0; ojama uses cell 5.
    kit().drawImage(x, y, assets.zeruCells[code - 1]);
  } else if (code == kOjama) {
    kit().drawImage(x, y, assets.zeruCells[kZeruCellOfOjama]);
  }
}

void drawField(Field field, int32_t playerNumber, const AssetTable& assets) {
  const int32_t playerIndex = playerNumber - 1;
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t row = kRows; row >= 1; --row) {
      drawCell(cellX(playerIndex, column), cellY(row), field[cellIndex(column, row)], assets);
    }
  }
}

// The icons overlap and are drawn until the width budget runs out, so a
// large count shows only its biggest icons.
void drawOjamaNotice(int32_t count, int32_t playerNumber, const AssetTable& assets) {
  int32_t x = kFieldLeft[playerNumber - 1];
  int32_t budget = kNoticeWidthBudget;
  while (count > 0) {
    // Takes the first kind whose worth fits the rest of the count; the last kind is worth 1, so
    // any positive count finds one.
    const OjamaIconKind* icon = kOjamaIconKinds;
    while (count < icon->worth) ++icon;
    count -= icon->worth;
    const bool small = icon->kind == 0;
    // Kind 0 costs 5 of the budget and moves x by 20, the others cost 10 and move x by 28; 37
    // splits into 30, 6 and 1 and uses 25 of the 65.
    budget -= small ? 5 : 10;
    // The icon that overdraws the budget is not drawn, and neither is anything after it.
    if (budget < 0) return;
    kit().drawStretched(x, kNoticeTop, x + kNoticeIconSize, kNoticeTop + kNoticeIconSize,
                        assets.ojamaIcons[icon->kind]);
    x += small ? 20 : 28;
  }
}

void drawOjamaCounters(GameCore core) {
  for (int32_t p = 0; p < 2; ++p) {
    // Printed as incoming:pending for each player, at fixed spots near the top.
    drawFormat(kCounterPosition[p].x, kCounterPosition[p].y, kRed, "%d:%d", core.incomingOjama[p],
               core.pendingOjama[p]);
  }
}

void drawMatch(const GameState& game) {
  const AssetTable& assets = assetTable();
  const GameCore& core = game.core;
  kit().drawImage(0, 0, assets.backImage);
  drawField(core.fields[0], 1, assets);
  drawField(core.fields[1], 2, assets);
  drawSteeredPair(game, 0, assets);
  drawSteeredPair(game, 1, assets);
  drawNextPairs(core, 0, assets);
  drawNextPairs(core, 1, assets);
  for (int32_t p = 0; p < 2; ++p) {
    drawFormat(kScorePosition[p].x, kScorePosition[p].y, kBlack, "%d", core.score[p]);
  }
  // Drawn after the fields, pairs and scores, so it lies over them; the notices, names and result
  // are drawn on top of it.
  kit().drawImage(0, 0, assets.frameImage);
  for (int32_t p = 0; p < 2; ++p) {
    drawOjamaNotice(core.pendingOjama[p] + core.incomingOjama[p], p + 1, assets);
  }
  for (int32_t p = 0; p < 2; ++p) {
    drawFormat(kNamePosition[p].x, kNamePosition[p].y, kRed, "%dP:%s", p + 1,
               printableForScreen(game.controls[p].name).c_str());
  }
  drawResult(core, assets);
  drawOjamaCounters(core);
  // The effects are drawn last, over everything else.
  game.effects.draw();
}
