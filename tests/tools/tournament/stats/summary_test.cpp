/*
 * Tests summarize, which turns game records grouped by results file, plus options for an anchor
 * and an SPRT, into a Summary that summaryJson and summaryText then render. The games are built
 * with addPairs, and the numbers are checked against the clear-winner case of statistics_test.cpp.
 * The JSON is parsed back with readJsonObject and inspected through memberText. The last test
 * checks the exact error line summarize gives for input it refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/tournament/stats/json_object_reader.h"
#include "tools/tournament/stats/summary.h"

namespace {

// Fills only the pair number, the two names and the winner; every other field of the record keeps
// its default.
GameRecord game(std::uint64_t pair, std::string p1, std::string p2, int winner) {
  return {.pair = pair, .p1 = std::move(p1), .p2 = std::move(p2), .winner = winner};
}

// The pairs of the first opponent as two games each, sides swapped, with
// `points` (0 to 4) going to it.
void addPairs(std::vector<GameRecord>& games, const std::string& first, const std::string& other,
              int points, int count) {
  // Row `points` gives the winner of the game with `first` as player 1, then of the game with
  // `other` as player 1 (0 draw, 1 player 1, 2 player 2). Row 3, {1, 0}, is a win for `first`,
  // then a draw: 2 + 1 = 3 points.
  static const int kWinners[5][2] = {{2, 1}, {0, 1}, {1, 1}, {1, 0}, {1, 2}};
  for (int i = 0; i < count; ++i) {
    // The vector grows by two per pair, so pair numbers go 0, 2, 4, … and never repeat within one
    // vector.
    const auto pair = static_cast<std::uint64_t>(games.size());
    games.push_back(game(pair, first, other, kWinners[points][0]));
    games.push_back(game(pair, other, first, kWinners[points][1]));
  }
}

// The pentanomial {2, 5, 20, 40, 33} of the clear winner, split over two
// files, with one game whose partner is missing.
std::vector<std::vector<GameRecord>> clearWinnerFiles() {
  // 2 + 5 + 20 = 27 pairs (54 games) here and 40 + 33 = 73 pairs (146 games) in the second file.
  // That makes 100 pairs and, with the lone game, 201 games.
  std::vector<GameRecord> first;
  addPairs(first, "Chain", "Greedy", 0, 2);
  addPairs(first, "Chain", "Greedy", 1, 5);
  addPairs(first, "Chain", "Greedy", 2, 20);
  std::vector<GameRecord> second;
  addPairs(second, "Chain", "Greedy", 3, 40);
  addPairs(second, "Chain", "Greedy", 4, 33);
  // Pair 999 is above every number addPairs gave the second file (at most 144), so this game stays
  // incomplete.
  second.push_back(game(999, "Greedy", "Chain", 1));
  return {first, second};
}

// Returns "absent" for a missing key, so tests can tell a missing member from one whose text is
// "null".
std::string memberText(const JsonObjectReading& object, std::string_view key) {
  for (const JsonMember& member : object.members) {
    if (member.key == key) return member.text;
  }
  return "absent";
}

TEST(Summary, TwoOpponentsWithTheSprt) {
  const Summary summary =
      summarize(clearWinnerFiles(), {.sprt = SprtBounds{.elo0 = 0, .elo1 = 50}});
  ASSERT_EQ(summary.error, "");
  EXPECT_EQ(summary.games, 201);
  EXPECT_EQ(summary.paired.pentanomial, (Pentanomial{2, 5, 20, 40, 33}));
  EXPECT_EQ(summary.paired.incomplete, 1);
  // The clear winner of statistics_test.cpp.
  ASSERT_TRUE(summary.elo.has_value());
  EXPECT_NEAR(summary.elo->elo, 183.967689845, 1e-8);
  ASSERT_TRUE(summary.sprt.has_value());
  EXPECT_NEAR(summary.sprt->llr, 12.0834275114, 1e-8);
  EXPECT_TRUE(summary.ratings.empty());

  const std::string json = summaryJson(summary);
  // The JSON is one line ended by a single newline.
  EXPECT_EQ(json.find('\n'), json.size() - 1);
  const JsonObjectReading object = readJsonObject(json);
  ASSERT_EQ(object.error, "");
  EXPECT_EQ(memberText(object, "schema"), "1");
  EXPECT_EQ(memberText(object, "games"), "201");
  EXPECT_EQ(memberText(object, "first"), "Chain");
  EXPECT_EQ(memberText(object, "pairs"), "100");
  EXPECT_EQ(memberText(object, "incomplete_pairs"), "1");
  EXPECT_NE(json.find("\"ptnml\":[2,5,20,40,33]"), std::string::npos) << json;
  // Exact equality: the JSON numbers must read back to the very same doubles.
  EXPECT_EQ(std::stod(memberText(object, "elo")), summary.elo->elo);
  EXPECT_EQ(std::stod(memberText(object, "elo_error95")), summary.elo->error95);
  EXPECT_EQ(std::stod(memberText(object, "los")), summary.elo->los);
  EXPECT_EQ(std::stod(memberText(object, "llr")), summary.sprt->llr);
  EXPECT_EQ(memberText(object, "elo1"), "50");
  EXPECT_EQ(std::stod(memberText(object, "lower")), summary.sprt->lower);
  EXPECT_EQ(memberText(object, "decision"), "H1");
  EXPECT_EQ(memberText(object, "ratings"), "absent");

  const std::string text = summaryText(summary);
  EXPECT_NE(text.find("games: 201 between 2 opponents\n"), std::string::npos) << text;
  EXPECT_NE(text.find("pairs of Chain: 100, and 1 incomplete left out\n"), std::string::npos);
  EXPECT_NE(text.find("pentanomial of Chain against Greedy: LL 2, LD 5, LW+DD 20, DW 40, WW 33\n"),
            std::string::npos);
  // 183.97 prints as +184.0, and a LOS of 1.0 as 100.0%.
  EXPECT_NE(text.find("elo of Chain: +184.0 +- 42.8 (95%), LOS 100.0%\n"), std::string::npos);
  // -2.94 and 2.94 are log(0.05/0.95) and its negation, for the default alpha and beta of 0.05.
  EXPECT_NE(text.find("SPRT of Chain, elo0 0 elo1 50 alpha 0.05 beta 0.05: LLR 12.08 "
                      "(-2.94, 2.94), H1\n"),
            std::string::npos);
}

TEST(Summary, WithoutBoundsThereIsNoSprt) {
  const Summary summary = summarize(clearWinnerFiles(), {});
  ASSERT_EQ(summary.error, "");
  EXPECT_FALSE(summary.sprt.has_value());
  const JsonObjectReading object = readJsonObject(summaryJson(summary));
  EXPECT_EQ(memberText(object, "llr"), "absent");
  EXPECT_EQ(memberText(object, "decision"), "absent");
  EXPECT_EQ(summaryText(summary).find("SPRT"), std::string::npos);
}

TEST(Summary, OnlyIncompletePairsLeaveNoEstimate) {
  // The two games have different pair numbers and sit in different files, so neither has a
  // partner: 2 incomplete and no pair to estimate from.
  const std::vector<std::vector<GameRecord>> files = {{game(0, "A", "B", 1)},
                                                      {game(1, "B", "A", 0)}};
  const Summary summary = summarize(files, {});
  ASSERT_EQ(summary.error, "");
  EXPECT_EQ(summary.paired.incomplete, 2);
  EXPECT_FALSE(summary.elo.has_value());
  const JsonObjectReading object = readJsonObject(summaryJson(summary));
  EXPECT_EQ(memberText(object, "elo"), "null");
  EXPECT_EQ(memberText(object, "los"), "null");
  EXPECT_NE(summaryText(summary).find("elo of A: no complete pair\n"), std::string::npos);
}

// Crosstable of A against B: 6 WW and 3 WL pairs give 15 wins and 3 losses. A against C: 7 WW and
// 3 WD give 17 wins and 3 draws. B against C: 5 WD and 2 DL give 5 wins, 7 draws and 2 losses.
TEST(Summary, MoreOpponentsAreRatedAndCrossTabled) {
  std::vector<GameRecord> games;
  addPairs(games, "A", "B", 4, 6);
  addPairs(games, "A", "B", 2, 3);
  addPairs(games, "A", "C", 4, 7);
  addPairs(games, "A", "C", 3, 3);
  addPairs(games, "B", "C", 3, 5);
  addPairs(games, "B", "C", 1, 2);
  const std::vector<std::vector<GameRecord>> files = {games};
  const Summary summary = summarize(files, {.anchor = "C"});
  ASSERT_EQ(summary.error, "");
  // C is the third name seen, index 2; its rating is pinned at 0 and the others are above it.
  EXPECT_EQ(summary.anchor, 2u);
  ASSERT_EQ(summary.ratings.size(), 3u);
  EXPECT_GT(*summary.ratings[0].elo, *summary.ratings[1].elo);
  EXPECT_GT(*summary.ratings[1].elo, 0);
  EXPECT_EQ(*summary.ratings[2].elo, 0);
  // A's pairs against both others.
  EXPECT_EQ(summary.paired.pentanomial, (Pentanomial{0, 0, 3, 3, 13}));

  const std::string json = summaryJson(summary);
  const JsonObjectReading object = readJsonObject(json);
  ASSERT_EQ(object.error, "");
  EXPECT_EQ(memberText(object, "anchor"), "C");
  EXPECT_NE(json.find("\"crosstable\":[{\"name\":\"A\",\"against\":\"B\",\"wins\":15,"
                      "\"draws\":0,\"losses\":3},{\"name\":\"A\",\"against\":\"C\",\"wins\":17,"
                      "\"draws\":3,\"losses\":0},{\"name\":\"B\",\"against\":\"C\",\"wins\":5,"
                      "\"draws\":7,\"losses\":2}]"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"name\":\"C\",\"elo\":0,\"elo_error95\":0}"), std::string::npos) << json;

  const std::string text = summaryText(summary);
  EXPECT_NE(text.find("pentanomial of A against the others:"), std::string::npos) << text;
  EXPECT_NE(text.find("anchor C:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  B - C  +5 =7 -2\n"), std::string::npos) << text;
}

TEST(Summary, NamesReachTheTextEscapedAndTheJsonValid) {
  // The name holds the ESC control byte and a double quote. The text output must not pass the byte
  // through, and the JSON must still parse and give the name back unchanged.
  const std::string odd = "\x1b[2Jevil\"";
  std::vector<GameRecord> games;
  addPairs(games, odd, "B", 2, 1);
  addPairs(games, "B", "C", 2, 1);
  const std::vector<std::vector<GameRecord>> files = {games};
  const Summary summary = summarize(files, {});
  EXPECT_EQ(summaryText(summary).find('\x1b'), std::string::npos);
  const JsonObjectReading object = readJsonObject(summaryJson(summary));
  ASSERT_EQ(object.error, "");
  EXPECT_EQ(memberText(object, "first"), odd);
}

struct RefusedSummaryCase {
  std::string_view what;
  std::vector<std::vector<GameRecord>> files;
  SummaryOptions options;
  std::string_view error;
};

// Each error is compared whole. The newline in the anchor name shows up as \x0a in the message,
// and the SPRT bounds are refused with the bounds check's own text.
TEST(Summary, RefusesWhatItCannotSummarize) {
  const RefusedSummaryCase cases[] = {
      {"no files", {}, {}, "the results hold no games"},
      {"empty files", {{}, {}}, {}, "the results hold no games"},
      {"unknown anchor",
       clearWinnerFiles(),
       {.anchor = "Nobody\n"},
       "no opponent in the results is named \"Nobody\\x0a\""},
      {"bounds the wrong way round",
       clearWinnerFiles(),
       {.sprt = SprtBounds{.elo0 = 5, .elo1 = 0}},
       "elo0 must be below elo1"},
  };
  for (const RefusedSummaryCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(summarize(c.files, c.options).error, c.error);
  }
}

}  // namespace
