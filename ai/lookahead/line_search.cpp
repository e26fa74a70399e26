#include "ai/lookahead/line_search.h"

#include <algorithm>
#include <cstddef>

#include "ai/bits/bit_grid.h"
#include "ai/lookahead/grid_key.h"
#include "ai/lookahead/placement_evaluation.h"

TAMADROP_SEARCH_BEGIN

namespace {

struct PlacementEntry {
  int32_t axisColumn;
  int32_t axisOffset;
  int32_t childColumn;
  int32_t childOffset;
  int32_t rotation;
};

// Offsets are added to the height of each piece's own column, both heights
// taken before either piece lands. Pairs of one colour use the first 11.
constexpr std::array<PlacementEntry, 22> kPlacements{{
    {1, 1, 1, 2, 0}, {2, 1, 2, 2, 0}, {3, 1, 3, 2, 0}, {4, 1, 4, 2, 0}, {5, 1, 5, 2, 0},
    {6, 1, 6, 2, 0}, {1, 1, 2, 1, 1}, {2, 1, 3, 1, 1}, {3, 1, 4, 1, 1}, {4, 1, 5, 1, 1},
    {5, 1, 6, 1, 1}, {1, 2, 1, 1, 2}, {2, 2, 2, 1, 2}, {3, 2, 3, 1, 2}, {4, 2, 4, 1, 2},
    {5, 2, 5, 1, 2}, {6, 2, 6, 1, 2}, {2, 1, 1, 1, 3}, {3, 1, 2, 1, 3}, {4, 1, 3, 1, 3},
    {5, 1, 4, 1, 3}, {6, 1, 5, 1, 3},
}};
constexpr int32_t kSameColourPlacements = 11;

// The scores that lines of play produced from a grid, kept so that another
// line reaching the same grid after the same pairs can repeat them: placing
// equal pairs in another order often leads to the same grid. One table
// serves all the searches of a thread: each search starts a generation of
// its own, and slots stamped with an earlier one count as empty, so that no
// search has to clear the table.
class LineRecords {
 public:
  struct Span {
    int32_t begin;
    int32_t end;
  };

  LineRecords() : slots_(kSlots) {}

  // Forgets every record.
  void startSearch() {
    ++generation_;
    scores.clear();
  }

  const Span* find(const GridKey& key, uint64_t hash) const {
    const Slot& slot = slots_[hash % kSlots];
    return slot.generation == generation_ && slot.key == key ? &slot.span : nullptr;
  }
  void store(const GridKey& key, uint64_t hash, Span span) {
    slots_[hash % kSlots] = {key, span, generation_};
  }

  std::vector<int32_t> scores;

 private:
  static constexpr std::size_t kSlots = 1024;
  struct Slot {
    GridKey key{};
    Span span{};
    uint64_t generation = 0;  // 0: never stored into
  };
  std::vector<Slot> slots_;
  uint64_t generation_ = 0;  // a count of 64 bits never wraps
};

// A thread runs one search at a time, so its searches can share one table.
LineRecords& recordsOfThisThread() {
  thread_local LineRecords records;
  return records;
}

template <typename Sink>
class Search {
 public:
  Search(const SearchProblem& problem, Sink& sink, LineRecords& records)
      : pairs_(problem.pairs),
        depth_(searchDepth(problem.enemyChainSteps)),
        evaluator_(problem.enemyChainSteps),
        sink_(sink),
        records_(records) {}

  void run(const Field& field) {
    records_.startSearch();
    SearchNode root;
    root.grid = bitGridFromField(field);
    describeGrid(root);
    searchMoves(root, nullptr, 0);
  }

 private:
  void searchMoves(const SearchNode& parent, const TrialTable* parentTrials, int32_t index) {
    const int32_t axisColour = pairs_[index].axisColour;
    const int32_t childColour = pairs_[index].childColour;
    const int32_t entries = axisColour == childColour ? kSameColourPlacements
                                                      : static_cast<int32_t>(kPlacements.size());
    for (int32_t e = 0; e < entries; ++e) {
      const PlacementEntry& entry = kPlacements[e];
      const int32_t axisRow = entry.axisOffset + parent.heights[entry.axisColumn - 1];
      const int32_t childRow = entry.childOffset + parent.heights[entry.childColumn - 1];
      if (axisRow > kRows || childRow > kRows) continue;
      SearchNode node = parent;
      const PlacedPair placed{cellBit(entry.axisColumn, axisRow), axisColour,
                              cellBit(entry.childColumn, childRow), childColour};
      node.grid.colours[axisColour - 1] |= placed.axisCell;
      node.grid.colours[childColour - 1] |= placed.childCell;
      int32_t& axisHeight = node.heights[entry.axisColumn - 1];
      int32_t& childHeight = node.heights[entry.childColumn - 1];
      axisHeight = std::max(axisHeight, axisRow);
      childHeight = std::max(childHeight, childRow);
      // The placed cells take the trial cells of their columns; the new ones lie just above.
      const Bits placedCells = placed.axisCell | placed.childCell;
      node.trialCells =
          (node.trialCells & ~placedCells) | (oneRowUp(placedCells) & ~placedCells & kGroupRows);
      ++node.colourCounts[axisColour - 1];
      ++node.colourCounts[childColour - 1];
      if (index == 0) root_ = {0, entry.axisColumn, entry.rotation};
      if (index == depth_) {
        const int32_t score = evaluator_.evaluate(node, parentTrials, placed, nullptr);
        if (score != -1) emit(score);
      } else if (index == 0) {
        followLine(node, parentTrials, placed, index);
      } else {
        followRecordedLine(node, parentTrials, placed, index);
      }
    }
  }

  // Scores the placement and, when it is usable, searches the next pair.
  void followLine(SearchNode& node, const TrialTable* parentTrials, const PlacedPair& placed,
                  int32_t index) {
    TrialTable trials;
    const int32_t score = evaluator_.evaluate(node, parentTrials, placed, &trials);
    if (score == -1) return;
    emit(score);
    searchMoves(node, &trials, index + 1);
  }

  // Below the first placement, grids repeat; their lines are played once.
  void followRecordedLine(SearchNode& node, const TrialTable* parentTrials,
                          const PlacedPair& placed, int32_t index) {
    const GridKey key = gridKey(node.grid);
    const uint64_t hash = hashOf(key);
    if (const LineRecords::Span* known = records_.find(key, hash)) {
      for (int32_t i = known->begin; i < known->end; ++i) emit(records_.scores[i]);
      return;
    }
    const auto begin = static_cast<int32_t>(records_.scores.size());
    recording_ = true;
    followLine(node, parentTrials, placed, index);
    recording_ = false;
    records_.store(key, hash, {begin, static_cast<int32_t>(records_.scores.size())});
  }

  void emit(int32_t score) {
    sink_.add({score, root_.column, root_.rotation});
    if (recording_) records_.scores.push_back(score);
  }

  const std::array<Pair, 3>& pairs_;
  int32_t depth_;
  PlacementEvaluator evaluator_;
  Sink& sink_;
  SearchCandidate root_{};
  LineRecords& records_;
  bool recording_ = false;
};

struct BestKeeper {
  BestCandidates best;

  // A newcomer goes below the kept candidates of its score, so that among
  // equal scores the one found first ranks highest.
  void add(const SearchCandidate& candidate) {
    ++best.total;
    auto& kept = best.ascending;
    if (best.kept == kShownCandidates) {
      if (candidate.score <= kept[0].score) return;
      std::copy(kept.begin() + 1, kept.end(), kept.begin());
      --best.kept;
    }
    int32_t slot = best.kept++;
    while (slot > 0 && kept[slot - 1].score >= candidate.score) {
      kept[slot] = kept[slot - 1];
      --slot;
    }
    kept[slot] = candidate;
  }
};

struct CandidateList {
  std::vector<SearchCandidate> all;
  void add(const SearchCandidate& candidate) { all.push_back(candidate); }
};

}  // namespace

BestCandidates bestCandidatesOf(const SearchProblem& problem) {
  BestKeeper keeper;
  Search<BestKeeper>(problem, keeper, recordsOfThisThread()).run(problem.ownField);
  return keeper.best;
}

std::vector<SearchCandidate> allCandidatesOf(const SearchProblem& problem) {
  CandidateList list;
  Search<CandidateList>(problem, list, recordsOfThisThread()).run(problem.ownField);
  return list.all;
}

TAMADROP_SEARCH_END
