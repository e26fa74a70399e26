#pragma once

#include <cstdint>

#include "engine/game_core.h"
#include "engine/game_state.h"
#include "shell/asset_table.h"

// One whole frame of a match: fields, pairs, next pairs, scores, the frame,
// ojama notices, names, the result, the ojama counters and the effects.
// Nothing is kept between frames.
void drawMatch(const GameState& game);

// Codes 1..4 and 9 (ojama) draw a cell with its top-left corner at (x, y);
// every other code draws nothing.
void drawCell(int32_t x, int32_t y, int32_t code, const AssetTable& assets);

// Player number 1 draws on the left, 2 on the right.
void drawField(Field field, int32_t playerNumber, const AssetTable& assets);

// The ojama that will or may fall on the player, as a row of icons.
void drawOjamaNotice(int32_t count, int32_t playerNumber, const AssetTable& assets);

// Incoming and pending ojama of both players as "incoming:pending".
void drawOjamaCounters(GameCore core);
