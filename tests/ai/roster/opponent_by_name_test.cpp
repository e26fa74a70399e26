// The opponents that the tools and the menu choose by name.
#include "ai/roster/opponent_by_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/opponent_class.h"

namespace {

// Each listed name must pass isOpponentName and make an opponent whose class name is that same
// name.
TEST(OpponentByName, EveryListedNameMakesItsOwnOpponent) {
  for (const std::string_view name : opponentNames()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(isOpponentName(name));
    EXPECT_EQ(classOf(createOpponent(name, 1, 1).get()), name);
  }
}

TEST(OpponentByName, OnlyTheExactNameCounts) {
  // Other case, a trailing space or newline, a prefix or an empty name all fail: only an exact
  // match counts, and createOpponent gives nullptr otherwise.
  for (const char* name : {"", "chainai", "ChainAI ", "Chain", "OldAI\n", "RANDOM"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(isOpponentName(name));
    EXPECT_EQ(createOpponent(name, 1, 1), nullptr);
  }
}

TEST(OpponentByName, MessagesListEveryName) {
  EXPECT_EQ(opponentNameList(), "OldAI, TeikeiAI, ChainAI or random");
}

}  // namespace
