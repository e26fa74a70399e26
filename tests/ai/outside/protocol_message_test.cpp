/*
 * Splits one protocol line into its first word, its key=value pairs and its remaining plain
 * arguments; runs of spaces and a trailing carriage return add nothing, and a value runs from the
 * first '=' to the end of its word.
 */
#include "ai/outside/protocol_message.h"

#include <gtest/gtest.h>

namespace {

TEST(ProtocolMessage, SplitsTheWordValuesAndArguments) {
  const ProtocolMessage message =
      parseProtocolMessage("action  turn=3 place column=2 rotation=1 x=a=b\r");
  EXPECT_EQ(message.word, "action");
  EXPECT_EQ(message.arguments, std::vector<std::string>{"place"});
  EXPECT_EQ(message.value("turn"), "3");
  EXPECT_EQ(message.value("rotation"), "1");
  EXPECT_EQ(message.value("x"), "a=b");
  EXPECT_EQ(message.value("missing"), std::nullopt);
}

TEST(ProtocolMessage, TheFirstOfARepeatedKeyCountsAndEmptyLinesHaveNoWord) {
  // A repeated key keeps its first value; "turn=" gives an empty value, which differs from a
  // missing key's nullopt.
  EXPECT_EQ(parseProtocolMessage("go turn=1 turn=2").value("turn"), "1");
  EXPECT_EQ(parseProtocolMessage("go turn=").value("turn"), "");
  EXPECT_EQ(parseProtocolMessage("").word, "");
  EXPECT_EQ(parseProtocolMessage("   ").word, "");
  EXPECT_EQ(parseProtocolMessage("protocol 1").arguments, std::vector<std::string>{"1"});
}

}  // namespace
