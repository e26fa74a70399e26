// The fast search opponent against the plain transcription of its algorithm
// (tests/support/old_ai_oracle.cpp): the same candidates, an answer that the
// transcription rates best, and the same console lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ai/lookahead/old_ai.h"
#include "ai/lookahead/old_ai_search.h"
#include "tests/support/field_rows.h"
#include "tests/support/log_capture.h"
#include "tests/support/log_write_recorder.h"
#include "tests/support/old_ai_oracle.h"
#include "tests/support/view_generator.h"

namespace {

// Views per phase taken from matches, and made-up grids. In a debug build
// with the sanitizers a view takes about a quarter of a second to compare,
// and the matches that yield the views take several seconds to play: these
// counts keep each test within half a minute.
constexpr int32_t kMatchViewsPerPhase = 8;
constexpr int32_t kMatchTurnsBetweenViews = 1;
constexpr int32_t kScrambledViews = 80;

// The answer expected from both opponents when no placement is usable; the table below describes
// it as column 3 upright.
constexpr Action kFallback{1, 3, 0};

// One think's console output split into lines, together with the answer it returned.
struct Transcript {
  std::vector<std::string> lines;
  Action answer;
};

// The capture is created before think and read after it, so lines holds only what was captured
// during this call. getline drops the newlines.
Transcript thinkAndRecord(ZeruAI& ai, const AIView& view) {
  LogCapture log;
  Transcript transcript;
  transcript.answer = ai.think(view);
  std::istringstream text(log.text());
  for (std::string line; std::getline(text, line);) transcript.lines.push_back(line);
  return transcript;
}

using Line = std::tuple<int32_t, int32_t, int32_t>;  // score, column, rotation

// Reads "score,column,rotation", for example "12,3,1" gives (12,3,1). Malformed text records a
// failure but still returns whatever was read, with zeros elsewhere, so the comparison goes on.
Line parseLine(const std::string& text) {
  Line line{};
  char comma1 = 0;
  char comma2 = 0;
  std::istringstream in(text);
  in >> std::get<0>(line) >> comma1 >> std::get<1>(line) >> comma2 >> std::get<2>(line);
  EXPECT_TRUE(in && comma1 == ',' && comma2 == ',') << text;
  return line;
}

// Trace text shown with any failure: both fields, the enemy's pending steps (these set the search
// depth), and each own pair as its two colours.
std::string describe(const AIView& view) {
  std::ostringstream out;
  out << "own\n"
      << rowsOf(view.ownField) << "enemy (" << pendingChainSteps(view.enemyField)
      << " steps left)\n"
      << rowsOf(view.enemyField) << "pairs";
  for (const Pair& pair : view.ownPairs) out << " [" << pair.axisColour << pair.childColour << "]";
  return out.str();
}

// Both overloads turn a candidate type into the same sorted Line list, so the oracle's and the
// search's lists compare with ==, whatever order equal scores came in.
std::vector<Line> sortedLines(const std::vector<OracleCandidate>& candidates) {
  std::vector<Line> lines;
  for (const OracleCandidate& c : candidates) lines.emplace_back(c.score, c.column, c.rotation);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<Line> sortedLines(const std::vector<SearchCandidate>& candidates) {
  std::vector<Line> lines;
  for (const SearchCandidate& c : candidates) lines.emplace_back(c.score, c.column, c.rotation);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Gives both sizes and the first pair that differs; a list that runs out shows "(end)". For
// example, actual {5,1,0} against expected {5,1,0},{7,2,1} gives "1 candidates against 2; first
// difference: (end) against 7,2,1".
std::string firstDifference(const std::vector<Line>& actual, const std::vector<Line>& expected) {
  std::ostringstream out;
  out << actual.size() << " candidates against " << expected.size();
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  auto show = [&](auto it, const std::vector<Line>& lines) {
    if (it == lines.end()) return std::string("(end)");
    return std::to_string(std::get<0>(*it)) + "," + std::to_string(std::get<1>(*it)) + "," +
           std::to_string(std::get<2>(*it));
  };
  out << "; first difference: " << show(a, actual) << " against " << show(e, expected);
  return out.str();
}

// Lines left after the fixed head: one "print : N" line, kRows grid lines and depth + 1 pair
// lines. With a quiet other side, three pair lines follow the grid.
int32_t candidateLineCount(const Transcript& transcript, int32_t depth) {
  return static_cast<int32_t>(transcript.lines.size()) - (1 + kRows + depth + 1);
}

// The printed candidates must have the transcription's scores in the same
// order, each line naming a candidate that the transcription has: equal
// scores may come in any order.
void expectSameLines(const Transcript& actual, const Transcript& expected,
                     const std::vector<Line>& reference, int32_t depth) {
  // The size is asserted first so the loops below index expected.lines within range.
  ASSERT_EQ(actual.lines.size(), expected.lines.size());
  EXPECT_EQ(actual.lines[0].rfind("print : ", 0), 0u) << actual.lines[0];
  const size_t fixedLines = 1 + kRows + depth + 1;
  for (size_t i = 1; i < fixedLines; ++i) EXPECT_EQ(actual.lines[i], expected.lines[i]);
  // Holds the transcription's full candidate list. Each printed line must use up one entry, so the
  // same candidate printed twice fails the second time. Scores are compared by position while
  // placements only need to exist, which is how equal scores may come in any order.
  std::multiset<Line> unused(reference.begin(), reference.end());
  for (size_t i = fixedLines; i < actual.lines.size(); ++i) {
    const Line printed = parseLine(actual.lines[i]);
    EXPECT_EQ(std::get<0>(printed), std::get<0>(parseLine(expected.lines[i])));
    const auto found = unused.find(printed);
    if (found == unused.end()) {
      ADD_FAILURE() << "no such candidate: " << actual.lines[i];
    } else {
      unused.erase(found);
    }
  }
}

// The oracle must think first, and its candidates must be read straight away, because
// oracleCandidates() gives the list of the latest think only.
void expectSameAsTranscription(const AIView& view) {
  SCOPED_TRACE(describe(view));
  OracleOldAI oracle;
  const Transcript expected = thinkAndRecord(oracle, view);
  const std::vector<Line> reference = sortedLines(oracleCandidates());

  // The other side's pending steps feed both the full search and searchDepth, in the same way
  // OldAI::think is checked to use them.
  const int32_t enemySteps = pendingChainSteps(view.enemyField);
  // Compares every candidate the search finds, not only the printed ones, with the transcription's
  // full list.
  const std::vector<Line> every =
      sortedLines(searchAllCandidates({view.ownField, view.ownPairs, enemySteps}));
  EXPECT_TRUE(every == reference) << firstDifference(every, reference);

  OldAI ai;
  const Transcript actual = thinkAndRecord(ai, view);
  const int32_t depth = searchDepth(enemySteps);
  expectSameLines(actual, expected, reference, depth);

  // With no candidate at all, both opponents must fall back to the same answer.
  if (reference.empty()) {
    EXPECT_EQ(actual.answer, kFallback);
    EXPECT_EQ(expected.answer, kFallback);
    return;
  }
  // reference is sorted ascending, so its last entry carries the highest score.
  const int32_t best = std::get<0>(reference.back());
  // The answer may be any candidate tied at the best score. binary_search works because reference
  // is sorted and Line compares all three fields.
  const Line answer{best, actual.answer.column, actual.answer.rotation};
  EXPECT_TRUE(std::binary_search(reference.begin(), reference.end(), answer))
      << "answer " << actual.answer.column << "," << actual.answer.rotation
      << " is not a line scoring " << best;
  EXPECT_EQ(actual.answer.flag, 1);
  // Checked only when a full set of candidates is printed: then the last printed line must be the
  // placement that was answered.
  if (candidateLineCount(actual, depth) == kShownCandidates) {
    const Line last = parseLine(actual.lines.back());
    EXPECT_EQ(std::get<1>(last), actual.answer.column);
    EXPECT_EQ(std::get<2>(last), actual.answer.rotation);
  }
}

// The enemy pairs are the same in every made-up view; only the own field, the own pairs and the
// enemy field vary.
AIView makeView(std::initializer_list<std::string_view> own,
                std::initializer_list<std::string_view> enemy, std::array<Pair, 3> pairs) {
  AIView view;
  view.ownField = fieldFromRows(own);
  view.ownPairs = pairs;
  view.enemyField = fieldFromRows(enemy);
  view.enemyPairs = {Pair{1, 2}, Pair{3, 4}, Pair{2, 2}};
  return view;
}

// Other sides with 0 to 3 chain steps still to resolve.
const std::initializer_list<std::string_view> kQuietEnemy{"2.....", "1234.."};
const std::initializer_list<std::string_view> kEnemyOneStep{"1111.."};
const std::initializer_list<std::string_view> kEnemyTwoSteps{"1.....", "2.....", "21....",
                                                             "2211.."};
const std::initializer_list<std::string_view> kEnemyThreeSteps{"1.....", "2.....", "2133..",
                                                               "221133"};

const std::initializer_list<std::string_view> kMidGame{
    "2.....", "31.4..", "3214.2", "14323x", "2213x4",
};

// Two groups of colour 1 joined through row 13: they vanish together with
// the ojama beside them, and only the group of five, met first, is counted.
const std::initializer_list<std::string_view> kJoinedGroups{
    ".1111.", ".1xx1.", ".1xx1.", ".1431.", ".1341.", ".3431.", ".4343.",
    ".3434.", ".4343.", ".3434.", ".4343.", "434343", "343434",
};

// Every placement leaves a Zeru in row 13.
const std::initializer_list<std::string_view> kColumnOneFull{
    "3.....", "4.....", "3.....", "4.....", "3.....", "4.....", "3.....",
    "4.....", "3.....", "4.....", "3.....", "4.....", "3.....",
};

// With one pair to place, only the two upright placements in column 6 keep
// rows 11 and 12 of the middle columns and row 13 free.
const std::initializer_list<std::string_view> kTwoUsable{
    "x.....", "x.....", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx",
    "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx",
};

struct NamedView {
  const char* name;
  AIView view;
};

// Views chosen for what they reach: enemy step counts of 0 to 3, which change the depth; an own
// chain already pending; groups joined through row 13; the height-spread scores named in the
// cases; and no placement or only two usable.
std::vector<NamedView> madeUpViews() {
  return {
      {"empty", makeView({}, kQuietEnemy, {{{1, 2}, {3, 3}, {2, 4}}})},
      {"empty, one-colour pairs", makeView({}, {}, {{{2, 2}, {2, 2}, {1, 1}}})},
      {"mid-game", makeView(kMidGame, kQuietEnemy, {{{1, 3}, {2, 4}, {3, 1}}})},
      {"other side one step from the end",
       makeView(kMidGame, kEnemyOneStep, {{{4, 3}, {2, 4}, {3, 1}}})},
      {"other side two steps from the end",
       makeView(kMidGame, kEnemyTwoSteps, {{{1, 1}, {2, 4}, {3, 1}}})},
      {"other side three steps from the end",
       makeView(kMidGame, kEnemyThreeSteps, {{{2, 3}, {2, 4}, {3, 1}}})},
      {"near death", makeView({".....1", "2....3", "314231", "x2x1x4", "1x4x2x", "413x13", "x2x2xx",
                               "234x41", "x1x3x2", "21x4x1", "4x2x33", "x3x1x4"},
                              kQuietEnemy, {{{1, 2}, {1, 2}, {3, 4}}})},
      {"ojama under everything",
       makeView({"12.3..", "1123.4", "x2x34x", "xxxxxx", "xxxxxx", "xxxxxx", "xxxxxx"}, kQuietEnemy,
                {{{3, 2}, {1, 1}, {4, 2}}})},
      {"own chain pending",
       makeView({"1.....", "2.....", "2133..", "221133"}, kQuietEnemy, {{{3, 4}, {1, 2}, {2, 2}}})},
      {"groups joined through row 13",
       makeView(kJoinedGroups, kQuietEnemy, {{{2, 3}, {4, 4}, {1, 3}}})},
      {"heights spread by eleven: score -1",
       makeView({"x.....", "x.....", "x.....", "x.....", "x.....", "x.....", "x.....", "x.....",
                 "x.....", "x.....", "x.....", "x23423"},
                kQuietEnemy, {{{1, 1}, {2, 2}, {3, 3}}})},
      {"heights spread by twelve: score -2",
       makeView({"x.....", "x.....", "x.....", "x.....", "x.....", "x.....", "x.....", "x.....",
                 "x.....", "x.....", "x.....", "x2342."},
                kEnemyOneStep, {{{1, 1}, {2, 2}, {3, 3}}})},
      {"nothing usable", makeView(kColumnOneFull, kQuietEnemy, {{{1, 2}, {1, 2}, {1, 2}}})},
      {"two usable placements", makeView(kTwoUsable, kEnemyOneStep, {{{1, 2}, {3, 4}, {1, 1}}})},
      {"a long chain waiting for one Zeru",
       makeView({"4.....", "3.....", "34....", "23....", "234...", "122...", "1114.."}, kQuietEnemy,
                {{{2, 4}, {1, 3}, {3, 3}}})},
  };
}

TEST(OldAI, AgreesWithTheTranscriptionOnMadeUpViews) {
  for (const NamedView& named : madeUpViews()) {
    SCOPED_TRACE(named.name);
    expectSameAsTranscription(named.view);
  }
}

TEST(OldAI, AgreesWithTheTranscriptionOnScrambledGrids) {
  for (const AIView& view : scrambledViews(2024, kScrambledViews)) expectSameAsTranscription(view);
}

class OldAIOnMatches : public testing::TestWithParam<uint32_t> {};

TEST_P(OldAIOnMatches, AgreesWithTheTranscription) {
  const std::vector<SampledView> views =
      sampleMatchViews(GetParam(), kMatchViewsPerPhase, kMatchTurnsBetweenViews);
  for (const SampledView& sampled : views) {
    SCOPED_TRACE(phaseName(sampled.phase));
    expectSameAsTranscription(sampled.view);
  }
}

// Each seed is its own test, so that they can run side by side.
INSTANTIATE_TEST_SUITE_P(Seeds, OldAIOnMatches, testing::Values(77u, 2025u));

// sscanf returns 1 only when an integer follows "print : ". at(0) throws if nothing was printed,
// and gtest reports that as a failure.
int32_t printedGridNumber(const Transcript& transcript) {
  int32_t number = 0;
  EXPECT_EQ(std::sscanf(transcript.lines.at(0).c_str(), "print : %d", &number), 1);
  return number;
}

TEST(OldAI, PrintsTheTranscriptionsLinesForAViewWithoutTies) {
  const AIView view = makeView(kMidGame, kQuietEnemy, {{{3, 3}, {1, 1}, {3, 1}}});
  OracleOldAI oracle;
  const Transcript expected = thinkAndRecord(oracle, view);
  // The six best scores all differ, so the sort leaves nothing to chance.
  const std::vector<OracleCandidate>& sorted = oracleCandidates();
  // The top six scores must all differ: the five printed ones and the one just below them. Then
  // neither their order nor the cut between shown and hidden is left to a tie.
  ASSERT_GE(sorted.size(), 6u);
  for (size_t i = sorted.size() - 6; i + 1 < sorted.size(); ++i) {
    ASSERT_LT(sorted[i].score, sorted[i + 1].score);
  }

  OldAI ai;
  const Transcript actual = thinkAndRecord(ai, view);
  // The grid rows, then the three pairs, each printed as [axis,child].
  const std::vector<std::string> fixedLines{
      "000000", "000000", "000000", "000000", "000000", "000000", "000000", "000000",
      "200000", "310400", "321402", "143235", "221354", "[3,3]",  "[1,1]",  "[3,1]",
  };
  // The first line, the grid and pair lines, and a full set of candidates.
  ASSERT_EQ(actual.lines.size(), 1 + fixedLines.size() + kShownCandidates);
  EXPECT_GT(printedGridNumber(actual), 0);  // each opponent counts its own grids
  for (size_t i = 0; i < fixedLines.size(); ++i) EXPECT_EQ(actual.lines[1 + i], fixedLines[i]);
  for (size_t i = 1; i < actual.lines.size(); ++i) EXPECT_EQ(actual.lines[i], expected.lines[i]);
  EXPECT_EQ(actual.answer, expected.answer);
}

// Numbering continues across instances: the second OldAI prints number + 1 and the first, thinking
// again, prints number + 2, so the counter is shared by all OldAI objects.
TEST(OldAI, NumbersTheGridsItPrintsAcrossThinks) {
  const AIView view = makeView(kMidGame, kEnemyOneStep, {{{1, 2}, {3, 4}, {1, 1}}});
  OldAI first;
  OldAI second;
  const int32_t number = printedGridNumber(thinkAndRecord(first, view));
  EXPECT_EQ(printedGridNumber(thinkAndRecord(second, view)), number + 1);
  EXPECT_EQ(printedGridNumber(thinkAndRecord(first, view)), number + 2);
}

// Each think must reach the log as a single write that holds all its lines and ends in a newline;
// two thinks give exactly two writes.
TEST(OldAI, WritesEachThinksWorkingAtOnce) {
  struct Case {
    const char* name;
    AIView view;
    int32_t lines;
  } cases[] = {
      {"three pairs and five candidates",
       makeView(kMidGame, kQuietEnemy, {{{3, 3}, {1, 1}, {3, 1}}}),
       1 + kRows + 3 + kShownCandidates},
      {"nothing usable", makeView(kColumnOneFull, kQuietEnemy, {{{1, 2}, {1, 2}, {1, 2}}}),
       1 + kRows + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogWriteRecorder recorder;
    OldAI ai;
    ai.think(c.view);
    ai.think(c.view);
    ASSERT_EQ(recorder.writes().size(), 2u);
    for (const std::string& write : recorder.writes()) {
      EXPECT_EQ(std::count(write.begin(), write.end(), '\n'), c.lines) << write;
      EXPECT_EQ(write.back(), '\n');
    }
  }
}

// Pair lines are the pairs the search places: one per step the other side still has to resolve,
// and all three when it has none.
TEST(OldAI, PlacesAsManyPairsAsTheOtherSideHasChainStepsLeft) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> enemy;
    std::vector<std::string> pairLines;
  } cases[] = {
      {"no chain", kQuietEnemy, {"[1,3]", "[2,4]", "[3,1]"}},
      {"one step left", kEnemyOneStep, {"[1,3]"}},
      {"two steps left", kEnemyTwoSteps, {"[1,3]", "[2,4]"}},
      {"three steps left", kEnemyThreeSteps, {"[1,3]", "[2,4]", "[3,1]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldAI ai;
    const Transcript transcript =
        thinkAndRecord(ai, makeView(kMidGame, c.enemy, {{{1, 3}, {2, 4}, {3, 1}}}));
    std::vector<std::string> pairLines;
    for (const std::string& line : transcript.lines) {
      if (line.front() == '[') pairLines.push_back(line);
    }
    EXPECT_EQ(pairLines, c.pairLines);
  }
}

// The line count is the first line, the grid and searchDepth + 1 pair lines, with no candidate
// lines. Either of the two usable placements may be answered.
TEST(OldAI, PrintsNoCandidatesWhenThereAreFewerThanFive) {
  struct Case {
    const char* name;
    AIView view;
    std::vector<Action> answers;
  } cases[] = {
      {"none usable: column 3 upright",
       makeView(kColumnOneFull, kQuietEnemy, {{{1, 2}, {1, 2}, {1, 2}}}),
       {kFallback}},
      {"two usable",
       makeView(kTwoUsable, kEnemyOneStep, {{{1, 2}, {3, 4}, {1, 1}}}),
       {{1, 6, 0}, {1, 6, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldAI ai;
    const Transcript transcript = thinkAndRecord(ai, c.view);
    const int32_t pairs = searchDepth(pendingChainSteps(c.view.enemyField)) + 1;
    EXPECT_EQ(transcript.lines.size(), static_cast<size_t>(1 + kRows + pairs));
    EXPECT_NE(std::find(c.answers.begin(), c.answers.end(), transcript.answer), c.answers.end())
        << transcript.answer.column << "," << transcript.answer.rotation;
  }
}

}  // namespace
