// The opponents that the tools and the menu choose by name.
#include "local/opponent_by_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "local/chain_ai.h"
#include "local/old_ai.h"
#include "local/random_ai.h"
#include "local/teikei_ai.h"

namespace {

// Maps an opponent to a label with dynamic_cast, checking the classes in this order. RandomAI is
// labelled "random" so the labels match the listed names, and a null pointer gives "none".
std::string classOf(const ZeruAI* opponent) {
  if (opponent == nullptr) return "none";
  if (dynamic_cast<const OldAI*>(opponent) != nullptr) return "OldAI";
  if (dynamic_cast<const TeikeiAI*>(opponent) != nullptr) return "TeikeiAI";
  if (dynamic_cast<const ChainAI*>(opponent) != nullptr) return "ChainAI";
  if (dynamic_cast<const RandomAI*>(opponent) != nullptr) return "random";
  return "another class";
}

TEST(OpponentByName, EveryListedNameMakesItsOwnOpponent) {
  for (const std::string_view name : kOpponentNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(isOpponentName(name));
    // Every entry of kOpponentNames must be accepted and must build an object of exactly the class
    // that name labels in classOf.
    EXPECT_EQ(classOf(createOpponent(name, 1, 1).get()), name);
  }
}

TEST(OpponentByName, OnlyTheExactNameCounts) {
  // Names with a different case, a trailing blank or newline, a prefix, or no text at all are
  // refused, and createOpponent returns null for each.
  for (const char* name : {"", "chainai", "ChainAI ", "Chain", "OldAI\n", "RANDOM"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(isOpponentName(name));
    EXPECT_EQ(createOpponent(name, 1, 1), nullptr);
  }
}

TEST(OpponentByName, MessagesListEveryName) {
  // The names are joined by commas, with "or" before the last.
  EXPECT_EQ(opponentNameList(), "OldAI, TeikeiAI, ChainAI or random");
}

}  // namespace
