#pragma once

#include <array>
#include <cstdint>

#include "engine/field.h"
#include "engine/game_core.h"

using VisitMarks = std::array<bool, kCells>;

// Size of the group of `colour` containing the cell (rows 1..12 only);
// marks every cell it counts.
int32_t countGroup(const Field& field, int32_t column, int32_t row, int32_t colour,
                   VisitMarks& marks);
// Empties the group and every ojama cell beside it; returns the coloured
// cells emptied.
int32_t eraseGroup(Field& field, int32_t column, int32_t row, int32_t colour);
bool fieldHasGroup(const Field& field);
bool hasGroup(const GameCore& core, int32_t playerIndex);
void applyGravity(Field& field);
bool isAllClear(const GameCore& core, int32_t playerIndex);
