/*
 * Scores one vanish step of a chain and turns points into ojama: vanishStep erases the groups and
 * sums cells, group bonuses and distinct colours, resolveChainStep turns them into points and
 * cancels ojama, and dropOjama later lets pending ojama fall.
 */
#include "engine/scoring.h"

#include <algorithm>

#include "engine/groups.h"

int32_t groupBonus(int32_t cells) {
  // A group of 11 or more gets 6, one less than a group of 10: every client
  // must keep exactly this table.
  constexpr int32_t kBonus[] = {0, 2, 3, 4, 5, 6, 7};
  // For example, a group of 5 reads kBonus[1], which is 2.
  if (cells < 4) return 0;
  if (cells > 10) return 6;
  return kBonus[cells - 4];
}

namespace {

struct VanishResult {
  int32_t cells = 0;
  int32_t groupBonusSum = 0;
  int32_t colourCount = 0;
};

VanishResult vanishStep(Field& field) {
  VanishResult result;
  bool colourSeen[kColourCount + 1] = {};
  result.cells = vanishGroups(field, [&](int32_t size, int32_t colour) {
    result.groupBonusSum += groupBonus(size);
    if (!colourSeen[colour]) {
      colourSeen[colour] = true;
      ++result.colourCount;
    }
  });
  return result;
}

}  // namespace

void resolveChainStep(GameCore& core, int32_t playerIndex) {
  const int32_t p = playerIndex;
  const int32_t opponent = 1 - p;
  // Counted before the vanish, so the first step uses chainPower(1), which is 0.
  ++core.chainCount[p];
  const VanishResult vanished = vanishStep(core.fields[p]);

  // Example: a second step erasing one four-cell group of one colour gives 8 + 0 + 0 = 8, and 10 *
  // 4 * 8 = 320 points.
  const int32_t multiplier =
      chainPower(core.chainCount[p]) + vanished.groupBonusSum + colourBonus(vanished.colourCount);
  const int32_t points = chainStepPoints(multiplier, vanished.cells);
  core.score[p] += points;
  core.scoreCarry[p] += points;

  // The carry keeps what does not make a whole ojama: 320 points give 4 ojama and leave 40.
  int32_t made = core.scoreCarry[p] / kPointsPerOjama;
  core.scoreCarry[p] %= kPointsPerOjama;

  // Own chains cancel what is already pending, then what is on its way.
  if (made < core.pendingOjama[p]) {
    core.pendingOjama[p] -= made;
    return;
  }
  made -= core.pendingOjama[p];
  core.pendingOjama[p] = 0;
  if (made < core.incomingOjama[p]) {
    core.incomingOjama[p] -= made;
    return;
  }
  made -= core.incomingOjama[p];
  core.incomingOjama[p] = 0;
  core.incomingOjama[opponent] += made;
}

void dropOjama(GameCore& core, int32_t playerIndex) {
  const int32_t p = playerIndex;
  if (core.pendingOjama[p] <= 0) return;
  const int32_t count = std::min(core.pendingOjama[p], kMaxOjamaPerDrop);
  for (int32_t i = 0; i < count; ++i) {
    // Each player walks the six-entry column table cyclically, and the cursor keeps its place
    // across drops.
    const int32_t column = core.ojamaTable[core.ojamaCursor[p] % kOjamaTableSize];
    ++core.ojamaCursor[p];
    dropIntoColumn(core.fields[p], column, kOjama);
  }
  core.pendingOjama[p] -= count;
}
