// The report page of tamadrop-tournament from a fixed set of games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tournament/html_report.h"
#include "tools/tournament/stats/llr_history.h"

namespace {

// A name with markup and an ampersand, so every place the report prints a name must escape it; it
// is also the one opponent whose name would add "<script" to the page if left unescaped.
const std::string kOutsider = "<script>alert(1)</script> & co";

// Builds a game with only the pair number, the two sides and the winner set (0 a draw, 1 or 2 the
// side that won).
GameRecord game(std::uint64_t pair, std::string p1, std::string p2, int winner) {
  return {.pair = pair, .p1 = std::move(p1), .p2 = std::move(p2), .winner = winner};
}

// Chain takes +2 =1 -1 from Greedy and +1 =1 -0 from the outsider, which
// takes +2 from Greedy.
std::vector<std::vector<GameRecord>> threeOpponents() {
  // One file of eight games in four pairs, each pair played once from each side.
  return {{
      game(1, "Chain", "Greedy", 1),
      game(1, "Greedy", "Chain", 2),
      game(2, "Chain", "Greedy", 0),
      game(2, "Greedy", "Chain", 1),
      game(3, "Chain", kOutsider, 1),
      game(3, kOutsider, "Chain", 0),
      game(4, "Greedy", kOutsider, 2),
      game(4, kOutsider, "Greedy", 1),
  }};
}

// Advances one byte past each find, so overlapping occurrences are also counted.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

// Builds the page as the tool would: the LLR history is computed for "Chain" only when the summary
// has SPRT bounds, and stays empty otherwise.
std::string reportOf(const std::vector<std::vector<GameRecord>>& files,
                     const SummaryOptions& options) {
  const Summary summary = summarize(files, options);
  EXPECT_EQ(summary.error, "");
  std::vector<double> llrs;
  if (summary.bounds) llrs = llrAfterEachPair(files, "Chain", *summary.bounds);
  return htmlReport(summary, llrs);
}

// Scores count a win as 1 and a draw as 0.5: Chain's three wins and two draws in six games give 4
// / 6, and the outsider's two wins and one draw in four give 2.5 / 4.
TEST(HtmlReport, EachRowOfTheCrossTableIsFromItsOpponentsSide) {
  const std::string page = reportOf(threeOpponents(), {});
  // The outsider's name after HTML escaping, as it must appear in the header cells.
  const std::string escaped = "&lt;script&gt;alert(1)&lt;/script&gt; &amp; co";
  const std::string rows[] = {
      "<tr><th>Chain</th><td class=\"self\">&mdash;</td><td class=\"wdl\">+2 =1 -1</td>"
      "<td class=\"wdl\">+1 =1 -0</td><td class=\"score\">4 / 6</td></tr>",
      "<tr><th>Greedy</th><td class=\"wdl\">+1 =1 -2</td><td class=\"self\">&mdash;</td>"
      "<td class=\"wdl\">+0 =0 -2</td><td class=\"score\">1.5 / 6</td></tr>",
      "<tr><th>" + escaped +
          "</th><td class=\"wdl\">+0 =1 -1</td><td class=\"wdl\">+2 =0 -0</td>"
          "<td class=\"self\">&mdash;</td><td class=\"score\">2.5 / 4</td></tr>",
  };
  for (const std::string& row : rows) EXPECT_NE(page.find(row), std::string::npos) << row;
  EXPECT_EQ(count(page, "<th>" + escaped + "</th>"), 3u);  // the column, the row, its rating
}

TEST(HtmlReport, NeedsNothingFromElsewhereAndRunsNoScript) {
  const std::string page = reportOf(threeOpponents(), {.sprt = SprtBounds{.elo0 = 0, .elo1 = 50}});
  // Each part would make the page load something from elsewhere or run code; "<script" also proves
  // the outsider's name was escaped.
  for (const char* part : {"<script", "src=", "href=", "http", "@import", "url("}) {
    EXPECT_EQ(page.find(part), std::string::npos) << part;
  }
}

// Runs with three opponents and with only two, so the bar count is checked where the anchor is one
// of two.
TEST(HtmlReport, RatesEveryOpponentWithABarAgainstTheAnchor) {
  for (const auto& files : {threeOpponents(), std::vector<std::vector<GameRecord>>{{
                                                  game(1, "Chain", "Greedy", 1),
                                                  game(1, "Greedy", "Chain", 0),
                                              }}}) {
    // The anchor itself gets a bar too, at +0.0 with no error.
    const std::size_t opponents = summarize(files, {}).table.opponents.size();
    const std::string page = reportOf(files, {.anchor = "Greedy"});
    EXPECT_EQ(count(page, "<rect class=\"bar\""), opponents);
    EXPECT_NE(page.find("relative to Greedy at 0"), std::string::npos);
    EXPECT_NE(page.find("<tr><th>Greedy</th><td class=\"value\">+0.0 &plusmn; 0.0</td>"),
              std::string::npos);
  }
}

// Without SPRT bounds the page has no LLR chart at all; with them there is exactly one chart with
// one line per bound.
TEST(HtmlReport, DrawsTheLlrOfEachPairBetweenTheBoundsOnlyForTheSequentialTest) {
  const std::string plain = reportOf(threeOpponents(), {});
  EXPECT_EQ(plain.find("<svg class=\"llr\""), std::string::npos);

  const std::string page = reportOf(threeOpponents(), {.sprt = SprtBounds{.elo0 = 0, .elo1 = 50}});
  EXPECT_EQ(count(page, "<svg class=\"llr\""), 1u);
  EXPECT_EQ(count(page, "<line class=\"bound lower\""), 1u);
  EXPECT_EQ(count(page, "<line class=\"bound upper\""), 1u);
  EXPECT_NE(page.find("lower -2.94 (H0)"), std::string::npos);
  EXPECT_NE(page.find("upper 2.94 (H1)"), std::string::npos);
  // Chain's three pairs, one point each.
  const std::size_t line = page.find("<polyline class=\"llr-line\"");
  ASSERT_NE(line, std::string::npos);
  // The 8 skips the text `points="` to reach the first coordinate.
  const std::size_t from = page.find("points=\"", line) + 8;
  const std::string points = page.substr(from, page.find('"', from) - from);
  // Each point is written as x,y, so the commas count the points; pair 4 has no game of Chain and
  // adds none.
  EXPECT_EQ(count(points, ","), 3u);
}

}  // namespace
