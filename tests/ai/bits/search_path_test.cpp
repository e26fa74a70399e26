// The two builds of the search (ai/bits/search_build.h) must answer exactly
// alike: every candidate in the same order, the same best ones and the same
// placement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ai/bits/search_path.h"
#include "ai/chain/chain_ai.h"
#include "ai/chain/chain_search.h"
#include "ai/lookahead/lookahead_entry_points.h"
#include "ai/lookahead/old_ai.h"
#include "ai/lookahead/old_ai_search.h"
#include "tests/support/log_capture.h"
#include "tests/support/view_generator.h"

namespace {

// The seed of old_ai_bench's corpus, with fewer views, so that a debug build
// with the sanitizers checks them within about 15 s.
constexpr uint32_t kCorpusSeed = 20240;
constexpr int32_t kViewsPerPhase = 4;
constexpr int32_t kTurnsBetweenViews = 3;
constexpr int32_t kScrambledViews = 30;  // with gaps under cells and row 13 filled

struct Answers {
  std::vector<SearchCandidate> all;
  BestCandidates best;
  Action placement;
};

Answers answersOn(SearchPath path, const AIView& view) {
  EXPECT_TRUE(forceSearchPath(path));
  const SearchProblem problem{view.ownField, view.ownPairs, pendingChainSteps(view.enemyField)};
  OldAI ai;
  return {searchAllCandidates(problem), searchBestCandidates(problem), ai.think(view)};
}

void expectSameAnswers(const AIView& view) {
  const Answers portable = answersOn(SearchPath::Portable, view);
  const Answers fast = answersOn(SearchPath::Fast, view);
  ASSERT_EQ(portable.all.size(), fast.all.size());
  for (size_t i = 0; i < portable.all.size(); ++i) {
    ASSERT_EQ(portable.all[i], fast.all[i]) << "candidate " << i;
  }
  EXPECT_EQ(portable.best.total, fast.best.total);
  EXPECT_EQ(portable.best.kept, fast.best.kept);
  EXPECT_EQ(portable.best.ascending, fast.best.ascending);
  EXPECT_EQ(portable.placement, fast.placement);
}

class SearchPaths : public testing::Test {
 protected:
  void SetUp() override {
    if (!processorRunsFastSearch()) GTEST_SKIP() << "this processor lacks AVX2, BMI2 or POPCNT";
  }
  void TearDown() override { forceSearchPath(chosen_); }

 private:
  SearchPath chosen_ = searchPath();
  LogCapture log_;  // OldAI prints its working
};

// Answering alike, the paths would not show a choice that always took the
// portable build: each path must call a table of its own.
TEST_F(SearchPaths, EachPathCallsTheEntryPointsOfItsOwnBuild) {
  ASSERT_TRUE(forceSearchPath(SearchPath::Portable));
  const LookaheadEntryPoints& portableLookahead = onSearchPath<LookaheadEntryPoints>();
  const ChainEntryPoints& portableChain = onSearchPath<ChainEntryPoints>();
  EXPECT_EQ(&portableLookahead, &LookaheadEntryPoints::kPortable);
  EXPECT_EQ(&portableChain, &ChainEntryPoints::kPortable);

  ASSERT_TRUE(forceSearchPath(SearchPath::Fast));
  const LookaheadEntryPoints& fastLookahead = onSearchPath<LookaheadEntryPoints>();
  EXPECT_NE(fastLookahead.pendingChainSteps, portableLookahead.pendingChainSteps);
  EXPECT_NE(fastLookahead.bestCandidates, portableLookahead.bestCandidates);
  EXPECT_NE(fastLookahead.allCandidates, portableLookahead.allCandidates);
  EXPECT_NE(onSearchPath<ChainEntryPoints>().makePlanner, portableChain.makePlanner);
}

TEST_F(SearchPaths, AnswerAlikeOnTheBenchmarkCorpus) {
  const std::vector<SampledView> views =
      sampleMatchViews(kCorpusSeed, kViewsPerPhase, kTurnsBetweenViews);
  for (size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "view " << i << ", " << phaseName(views[i].phase));
    expectSameAnswers(views[i].view);
  }
}

TEST_F(SearchPaths, AnswerAlikeOnScrambledGrids) {
  const std::vector<AIView> views = scrambledViews(kCorpusSeed, kScrambledViews);
  for (size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "scrambled view " << i);
    expectSameAnswers(views[i]);
  }
}

// ChainAI takes its path when it is made, and draws the pairs it cannot see
// from the view alone, so both paths must give it the same answers.
TEST_F(SearchPaths, ChainAIAnswersAlikeOnTheBenchmarkCorpus) {
  const std::vector<SampledView> views =
      sampleMatchViews(kCorpusSeed, kViewsPerPhase, kTurnsBetweenViews);
  for (size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "view " << i << ", " << phaseName(views[i].phase));
    ASSERT_TRUE(forceSearchPath(SearchPath::Portable));
    const Action portable = ChainAI().think(views[i].view);
    ASSERT_TRUE(forceSearchPath(SearchPath::Fast));
    const Action fast = ChainAI().think(views[i].view);
    EXPECT_EQ(portable, fast);
  }
}

// The variable is read once, when the path is first asked for: the check runs
// in a process of its own.
TEST(SearchPath, TamadropCpuBaselineChoosesThePortablePath) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("TAMADROP_CPU", "baseline", 1);
        std::exit(searchPath() == SearchPath::Portable ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
