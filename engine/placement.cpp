/*
 * Drops the player's current pair into its Field, one Zeru per column drop, and returns the axis
 * row.
 */
#include "engine/placement.h"

int32_t placePair(GameCore& core, int32_t playerIndex) {
  const Action& action = core.actions[playerIndex];
  const Pair pair = currentPair(core, playerIndex);
  Field& field = core.fields[playerIndex];

  // Rotations 0 and 2 keep the child in the axis column; 1 and 3 put it one column right or left.
  int32_t childColumn = action.column;
  if (action.rotation == 1) childColumn = action.column + 1;
  if (action.rotation == 3) childColumn = action.column - 1;

  // In a vertical pair the lower Zeru lands first.
  if (action.rotation == 2) {
    dropIntoColumn(field, childColumn, pair.childColour);
    return dropIntoColumn(field, action.column, pair.axisColour);
  }
  const int32_t axisRow = dropIntoColumn(field, action.column, pair.axisColour);
  dropIntoColumn(field, childColumn, pair.childColour);
  return axisRow;
}
