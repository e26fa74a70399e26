/*
 * Produces AI views for tests. playMatch drives a GameCore from a seeded table, asking each side
 * for an action and recording its view before each turn is resolved. sampleMatchViews plays up to
 * 400 such matches over a rotation of pairings and sorts the sampled views into buckets by phaseOf
 * until each phase holds perPhase views. scrambledViews fills grids directly with random codes.
 * One seed fixes every table, random placement and sampling offset.
 */
#include "tests/support/view_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <random>

#include "ai/ask_opponent.h"
#include "ai/lookahead/old_ai.h"
#include "ai/lookahead/old_ai_search.h"
#include "ai/teikei_ai.h"
#include "base/log.h"
#include "engine/turn.h"

namespace {

// A non-empty field with fewer filled cells than this counts as early.
constexpr int32_t kEarlyCellLimit = 18;
// A field is near death when any column reaches this row or it holds kNearDeathCells cells.
constexpr int32_t kNearDeathHeight = 10;
constexpr int32_t kNearDeathCells = 48;
constexpr int32_t kMatchTurnLimit = 300;
// Two search opponents with the same pairs would play one match twice over,
// mirrored; the second one opens with a few random placements instead.
constexpr int32_t kMirrorBreakingTurns = 2;
// Caps the match loop, so a phase that matches rarely reach may end up with fewer than perPhase
// views.
constexpr int32_t kMaxMatches = 400;

// Points the log at /dev/null for its lifetime and then restores the previous stream; if /dev/null
// cannot be opened, the log is left as it was.
class SilencedLog {
 public:
  SilencedLog() : previous_(logStream()), sink_(std::fopen("/dev/null", "w")) {
    if (sink_ != nullptr) setLogStream(sink_);
  }
  ~SilencedLog() {
    setLogStream(previous_);
    if (sink_ != nullptr) std::fclose(sink_);
  }
  SilencedLog(const SilencedLog&) = delete;
  SilencedLog& operator=(const SilencedLog&) = delete;

 private:
  std::FILE* previous_;
  std::FILE* sink_;
};

int32_t randomColour(std::mt19937& rng) {
  // rng() & 3 is 0 to 3, so colours run from 1 to 4.
  return static_cast<int32_t>(rng() & 3u) + 1;
}

NextTable seededTable(std::mt19937& rng) {
  std::array<Pair, NextTable::kSize> pairs;
  for (Pair& pair : pairs) {
    pair.axisColour = randomColour(rng);
    pair.childColour = randomColour(rng);
  }
  return NextTable(pairs);
}

// A placement that keeps both Zeru inside the grid.
Action randomPlacement(std::mt19937& rng) {
  // Rotation 1 limits the column to 1..kColumns-1 and rotation 3 to 2..kColumns; the other
  // rotations allow every column.
  const auto rotation = static_cast<int32_t>(rng() % 4u);
  int32_t low = 1;
  int32_t high = kColumns;
  if (rotation == 1) high = kColumns - 1;
  if (rotation == 3) low = 2;
  const auto column = low + static_cast<int32_t>(rng() % static_cast<uint32_t>(high - low + 1));
  return {1, column, rotation};
}

// Any other kind, Random included, gives nullptr, which playMatch treats as random placement on
// every turn.
std::unique_ptr<ZeruAI> makeOpponent(PlayerKind kind) {
  if (kind == PlayerKind::Template) return std::make_unique<TeikeiAI>();
  if (kind == PlayerKind::Search) return std::make_unique<OldAI>();
  return nullptr;
}

int32_t filledCells(const Field& field) {
  return static_cast<int32_t>(
      std::count_if(field.begin(), field.end(), [](int32_t code) { return code != kEmpty; }));
}

int32_t highestColumn(const Field& field) {
  int32_t highest = 0;
  for (int32_t column = 1; column <= kColumns; ++column) {
    // Scans each column from the top, only through rows above the best found so far, and stops at
    // its first filled cell; an empty field gives 0.
    for (int32_t row = kRows; row > highest; --row) {
      if (field[cellIndex(column, row)] != kEmpty) highest = row;
    }
  }
  return highest;
}

}  // namespace

const char* phaseName(ViewPhase phase) {
  switch (phase) {
    case ViewPhase::Empty:
      return "empty";
    case ViewPhase::Early:
      return "early";
    case ViewPhase::MidGame:
      return "mid-game";
    case ViewPhase::NearDeath:
      return "near death";
    case ViewPhase::OwnChainPending:
      return "own chain pending";
    case ViewPhase::EnemyChaining:
      return "other side chaining";
  }
  // Reached only by values outside the six enumerators.
  return "?";
}

ViewPhase phaseOf(const AIView& view) {
  // Pending chains take priority, with the other side's before this side's; the fill-based phases
  // come after. For example, 20 cells peaking at row 7 gives MidGame.
  if (pendingChainSteps(view.enemyField) > 0) return ViewPhase::EnemyChaining;
  if (pendingChainSteps(view.ownField) > 0) return ViewPhase::OwnChainPending;
  const int32_t cells = filledCells(view.ownField);
  if (cells == 0) return ViewPhase::Empty;
  if (highestColumn(view.ownField) >= kNearDeathHeight || cells >= kNearDeathCells) {
    return ViewPhase::NearDeath;
  }
  if (cells < kEarlyCellLimit) return ViewPhase::Early;
  return ViewPhase::MidGame;
}

std::vector<AIView> playMatch(uint32_t seed, PlayerKind first, PlayerKind second,
                              int32_t turnLimit) {
  SilencedLog silenced;
  std::mt19937 rng(seed);
  GameCore core;
  setNextTable(core, seededTable(rng));
  resetMatch(core);
  const std::array<std::unique_ptr<ZeruAI>, 2> opponents{makeOpponent(first), makeOpponent(second)};
  // Only equal kinds mirror each other, so only then does player 1 place randomly for its first
  // two turns.
  const int32_t randomOpening = first == second ? kMirrorBreakingTurns : 0;
  std::vector<AIView> views;
  for (int32_t turn = 0; turn < turnLimit; ++turn) {
    // Views are pushed two per turn, player 0 first; after a loss, no view is recorded.
    if (core.status[0] == PlayerStatus::Lost || core.status[1] == PlayerStatus::Lost) break;
    for (int32_t p = 0; p < 2; ++p) {
      const AIView view = makeAIView(core, p);
      views.push_back(view);
      const bool random = !opponents[p] || (p == 1 && turn < randomOpening);
      core.actions[p] = random ? randomPlacement(rng) : opponents[p]->think(view);
    }
    resolveTurn(core);
  }
  return views;
}

std::vector<SampledView> sampleMatchViews(uint32_t seed, int32_t perPhase, int32_t everyTurns) {
  // Search against Search appears twice, so half of all matches are between two search opponents.
  constexpr std::array<std::array<PlayerKind, 2>, 4> kPairings{{
      {PlayerKind::Search, PlayerKind::Search},
      {PlayerKind::Search, PlayerKind::Random},
      {PlayerKind::Template, PlayerKind::Search},
      {PlayerKind::Search, PlayerKind::Search},
  }};
  std::mt19937 rng(seed);
  std::array<int32_t, kViewPhaseCount> taken{};
  std::vector<SampledView> sampled;
  // Every match opens on empty fields: the empty views are the first views of
  // matches that need not be played on.
  for (; taken[static_cast<size_t>(ViewPhase::Empty)] < perPhase;
       ++taken[static_cast<size_t>(ViewPhase::Empty)]) {
    // Each empty view gets its own table, seeded from the main generator.
    std::mt19937 tableRng(rng());
    GameCore core;
    setNextTable(core, seededTable(tableRng));
    resetMatch(core);
    sampled.push_back({makeAIView(core, 0), ViewPhase::Empty});
  }
  auto full = [&] {
    return std::all_of(taken.begin(), taken.end(), [&](int32_t n) { return n >= perPhase; });
  };
  for (int32_t match = 0; match < kMaxMatches && !full(); ++match) {
    const auto& pairing = kPairings[match % kPairings.size()];
    const std::vector<AIView> views = playMatch(rng(), pairing[0], pairing[1], kMatchTurnLimit);
    // The two views of each turn come in pairs; sample turns, not views.
    const auto every = static_cast<size_t>(everyTurns);
    // everyTurns must be at least 1, since it is a divisor here; the random offset spreads the
    // sampled turns differently in each match.
    const auto offset = static_cast<size_t>(rng()) % every;
    for (size_t i = 0; i < views.size(); ++i) {
      // Both views of a turn share i / 2, so a sampled turn contributes both players' views.
      const size_t turn = i / 2;
      if (turn % every != offset) continue;
      const ViewPhase phase = phaseOf(views[i]);
      int32_t& count = taken[static_cast<size_t>(phase)];
      if (count >= perPhase) continue;
      ++count;
      sampled.push_back({views[i], phase});
    }
  }
  return sampled;
}

std::vector<AIView> scrambledViews(uint32_t seed, int32_t count) {
  std::mt19937 rng(seed);
  auto scrambledField = [&] {
    Field field{};
    for (int32_t column = 1; column <= kColumns; ++column) {
      // Column heights run from 0 to 10. Each cell is ojama with chance 2/16 and a gap with chance
      // 1/16, and otherwise takes a colour; a colour is drawn either way, which keeps the
      // generator sequence fixed.
      const auto height = static_cast<int32_t>(rng() % 11u);
      for (int32_t row = 1; row <= height; ++row) {
        const uint32_t roll = rng() % 16u;
        int32_t code = randomColour(rng);
        if (roll < 2) code = kOjama;
        if (roll == 2) code = kEmpty;  // a gap below the cells above
        field[cellIndex(column, row)] = code;
      }
      // One column in sixteen also gets a cell in the top row, usually floating above empty rows.
      if (rng() % 16u == 0) field[cellIndex(column, kRows)] = randomColour(rng);
    }
    return field;
  };
  std::vector<AIView> views;
  for (int32_t i = 0; i < count; ++i) {
    AIView view;
    view.ownField = scrambledField();
    view.enemyField = scrambledField();
    for (Pair& pair : view.ownPairs) pair = {randomColour(rng), randomColour(rng)};
    for (Pair& pair : view.enemyPairs) pair = {randomColour(rng), randomColour(rng)};
    views.push_back(view);
  }
  return views;
}
