/*
 * Plays a fixed opening, chosen by how the colours of the current and next pair repeat, when its
 * own field is empty. Otherwise it always answers {1, 1, 0}.
 */
#include "ai/teikei_ai.h"

bool isFieldEmpty(const Field& field) {
  for (int32_t column = 1; column <= kColumns; ++column) {
    for (int32_t row = 1; row <= kPlayRows; ++row) {
      if (getCell(field, column, row) != kEmpty) return false;
    }
  }
  return true;
}

Action chooseOpening(const Pair& current, const Pair& next) {
  const int32_t a1 = current.axisColour;
  const int32_t b1 = current.childColour;
  const int32_t a2 = next.axisColour;
  const int32_t b2 = next.childColour;
  // The checks run in order and the first match wins. Two pairs that are each one colour, such as
  // 11 then 22, give column 2 with the child to the right.
  if (a1 == b1 && a2 == b2) return {1, 2, 1};
  if (a1 == b1 && (a1 == a2 || a1 == b2)) return {1, 1, 1};
  if (a1 == b1) return {1, 1, 0};
  if (a2 == b2 && a1 == a2) return {1, 3, 0};
  if (a2 == b2 && b1 == a2) return {1, 3, 2};
  if (a2 == b2) return {1, 2, 2};
  if (a1 == a2 && b1 == b2) return {1, 2, 0};
  if (a1 == a2) return {1, 1, 1};
  if (a1 == b2) return {1, 1, 1};
  // When no colour repeats, the answer is column 2 with the child to the left.
  return {1, 2, 3};
}

Action TeikeiAI::think(const AIView& view) {
  if (isFieldEmpty(view.ownField)) return chooseOpening(view.ownPairs[0], view.ownPairs[1]);
  return {1, 1, 0};
}
