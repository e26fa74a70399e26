/*
 * Writes fields, pair lists and whole positions as protocol text and reads them back, and these
 * tests pin both directions: a round trip must give back what went in, and each malformed text
 * must give an empty optional. A field is kRows rows of six digits joined by '/', written from the
 * top row down. Pairs are two digits each, separated by commas. A state line begins "state turn=N
 * " and carries each two-player value as a comma pair. A state line is read by passing it through
 * parseProtocolMessage and then parseStateLine.
 */
#include "ai/outside/position_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kEmptyRow = "000000";

// Builds the all-zero field's text, kRows copies of the empty row joined by '/', so each broken
// case below is a valid text with a single edit.
std::string emptyFieldText() {
  std::string text = kEmptyRow;
  for (int32_t row = 1; row < kRows; ++row) text += std::string("/") + kEmptyRow;
  return text;
}

TEST(PositionText, FieldsRunFromTheTopRowDownAndFromTheLeftColumn) {
  Field field{};
  field[cellIndex(1, 1)] = 1;
  field[cellIndex(2, 1)] = 2;
  field[cellIndex(6, 13)] = kOjama;
  const std::string text = fieldText(field);
  // Row 13 comes first, and its sixth cell holds kOjama, written as the digit 9; row 1, with
  // colours 1 and 2 in columns 1 and 2, comes last.
  EXPECT_EQ(text.substr(0, 6), "000009");
  EXPECT_EQ(text.substr(text.size() - 6), "120000");
  EXPECT_EQ(parseFieldText(text), field);
}

TEST(PositionText, RefusesFieldsOfTheWrongShapeOrWithUnknownCells) {
  std::string text = emptyFieldText();
  EXPECT_TRUE(parseFieldText(text).has_value());
  // Each text breaks one rule: its length, its row count, its separator, or a cell character that
  // is an unknown digit or no digit at all.
  const std::string broken[] = {
      text.substr(1),                        // too short
      text + "/000000",                      // a row too many
      std::string(text).replace(6, 1, "|"),  // not a row separator
      std::string(text).replace(0, 1, "5"),  // no such cell
      std::string(text).replace(0, 1, "a"),
  };
  for (const std::string& bad : broken) EXPECT_FALSE(parseFieldText(bad).has_value()) << bad;
}

TEST(PositionText, PairsAreTheAxisThenTheChildColour) {
  const std::array<Pair, 3> pairs{{{1, 2}, {3, 3}, {4, 1}}};
  EXPECT_EQ(pairsText(pairs), "12,33,41");
  EXPECT_EQ(parsePairsText("12,33,41"), pairs);
  // Refused: too few pairs, a trailing comma, another separator, the colours 0 and 9, and two
  // pairs with no comma between them.
  for (const char* bad : {"12,33", "12,33,41,", "12;33;41", "10,33,41", "19,33,41", "1233,41"}) {
    EXPECT_FALSE(parsePairsText(bad).has_value()) << bad;
  }
}

TEST(PositionText, AStateLineReadsBackAsTheSamePosition) {
  ProtocolPosition position;
  position.turn = 17;
  position.view.ownField[cellIndex(3, 1)] = 4;
  position.view.enemyField[cellIndex(1, 12)] = kOjama;
  position.view.ownPairs = {{{1, 2}, {2, 3}, {3, 4}}};
  position.view.enemyPairs = {{{4, 4}, {1, 1}, {2, 2}}};
  position.situation.pendingOjama = {3, 0};
  position.situation.incomingOjama = {0, 12};
  position.situation.score = {1200, 50};
  position.situation.scoreCarry = {20, 0};
  position.situation.chainCount = {0, 2};
  const std::string line = stateLine(position);
  // Values are written as "key=own,enemy", so pending=3,0 gives 3 to the own side and 0 to the
  // enemy side.
  EXPECT_EQ(line.substr(0, 14), "state turn=17 ");
  EXPECT_NE(line.find(" pending=3,0 incoming=0,12 score=1200,50 carry=20,0 chain=0,2"),
            std::string::npos)
      << line;
  const auto parsed = parseStateLine(parseProtocolMessage(line));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->turn, 17);
  EXPECT_EQ(parsed->view.ownField, position.view.ownField);
  EXPECT_EQ(parsed->view.enemyField, position.view.enemyField);
  EXPECT_EQ(parsed->view.ownPairs, position.view.ownPairs);
  EXPECT_EQ(parsed->view.enemyPairs, position.view.enemyPairs);
  EXPECT_EQ(parsed->situation.score, position.situation.score);
  EXPECT_EQ(parsed->situation.chainCount, position.situation.chainCount);
}

TEST(PositionText, AStateLineWithAValueMissingOrOutOfRangeIsRefused) {
  ProtocolPosition position;
  position.turn = 1;
  // Pairs of colour 1 make the unedited line valid, so each edit alone is what gets the line
  // refused.
  position.view.ownPairs = position.view.enemyPairs = {{{1, 1}, {1, 1}, {1, 1}}};
  const std::string line = stateLine(position);
  // The edits give turn zero, a negative score, one value where two are needed, a non-number, an
  // unknown key in place of the own pairs, and no pending key.
  const std::pair<const char*, const char*> edits[] = {
      {"turn=1", "turn=0"},       {"score=0,0", "score=-1,0"}, {"chain=0,0", "chain=0"},
      {"carry=0,0", "carry=x,0"}, {"mypairs=", "pairs="},      {"pending=0,0", ""},
  };
  for (const auto& [from, to] : edits) {
    std::string broken = line;
    // Each from text must occur in the line; otherwise find returns npos and replace throws
    // instead of testing anything.
    broken.replace(broken.find(from), std::string(from).size(), to);
    EXPECT_FALSE(parseStateLine(parseProtocolMessage(broken)).has_value()) << broken;
  }
}

}  // namespace
