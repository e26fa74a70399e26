/*
 * Builds a self-contained HTML page from a tournament Summary by appending to one string: a facts
 * line, the cross table, rating bars as inline SVG, and, when the summary has an SPRT outcome, a
 * chart of the LLR after each game pair between the test's bounds. Outside text goes through
 * appendEscaped and numbers through appendf, a printf into the page. writeHtmlReport computes the
 * LLR series from the game files only when SPRT bounds are set and hands the finished page to
 * replaceFile.
 */
#include "tools/tournament/html_report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "base/outside_text.h"
#include "tools/tournament/replace_file.h"
#include "tools/tournament/stats/llr_history.h"
#include "tools/tournament/stats/ratings.h"

namespace {

// Size in pixels of each rating bar's SVG; kBarWidth spans the whole Elo scale.
constexpr double kBarWidth = 420;
constexpr double kBarHeight = 22;
// Size of the LLR chart; the four margins around the plot leave room for tick labels and axis
// titles, giving a plot 688 by 260 pixels.
constexpr double kChartWidth = 760;
constexpr double kChartHeight = 320;
constexpr double kChartLeft = 56;
constexpr double kChartRight = 16;
constexpr double kChartTop = 16;
constexpr double kChartBottom = 44;

// A first vsnprintf on a null buffer measures the text, then a second formats it into the string's
// tail; the va_list is copied because the first pass uses it up. The resize adds a byte for the
// terminating null, which pop_back then drops: a 10-character page plus "42" grows to 13 and ends
// at 12.
[[gnu::format(printf, 2, 3)]] void appendf(std::string& page, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  const std::size_t at = page.size();
  page.resize(at + static_cast<std::size_t>(length) + 1);
  std::vsnprintf(page.data() + at, static_cast<std::size_t>(length) + 1, format, again);
  va_end(again);
  page.pop_back();
}

void appendEscaped(std::string& page, std::string_view outside) {
  // Text is first reduced to printable characters, then the five characters with meaning in markup
  // or quoted attributes become entities, so a name shows as written in element text and in
  // attribute values.
  for (const char c : printableForScreen(outside)) {
    switch (c) {
      case '&':
        page += "&amp;";
        break;
      case '<':
        page += "&lt;";
        break;
      case '>':
        page += "&gt;";
        break;
      case '"':
        page += "&quot;";
        break;
      case '\'':
        page += "&#39;";
        break;
      default:
        page += c;
    }
  }
}

// Inline so the page needs no other file; the classes self, score, value and decision match those
// that the functions below emit.
constexpr std::string_view kStyle = R"(<style>
body { font: 15px/1.45 system-ui, sans-serif; color: #1d2430; background: #fff;
  max-width: 960px; margin: 2em auto; padding: 0 1em; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.2em; margin-top: 1.8em; border-bottom: 1px solid #d5dae3; padding-bottom: 0.2em; }
p.facts { color: #4a5568; margin-top: 0; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: 0.3em 0.7em; border: 1px solid #d5dae3; }
thead th { background: #eef1f6; }
tbody th { text-align: left; font-weight: 600; background: #f7f8fb; }
td { text-align: center; white-space: nowrap; }
td.self { background: #eef1f6; color: #9aa3b2; }
td.score { font-weight: 600; }
table.ratings td { border: none; padding: 0.15em 0.7em; }
table.ratings th { border: none; text-align: left; }
table.ratings td.value { text-align: right; }
table.ratings svg { display: block; }
.note { color: #4a5568; font-size: 0.9em; }
.decision { font-weight: 600; }
</style>
)";

void appendFacts(std::string& page, const Summary& summary) {
  const std::vector<std::string>& opponents = summary.table.opponents;
  page += "<p class=\"facts\">";
  appendf(page, "%lld games between %zu opponents", static_cast<long long>(summary.games),
          opponents.size());
  // With an Elo estimate, adds the first listed opponent's Elo with its 95% error, the pair count
  // and LOS as a percentage: los 0.973 prints 97.3%.
  if (summary.elo) {
    page += "; ";
    appendEscaped(page, opponents[0]);
    appendf(page, " %+.1f &plusmn; %.1f Elo over %lld pairs (95%%), LOS %.1f%%", summary.elo->elo,
            summary.elo->error95, static_cast<long long>(summary.paired.pairs),
            summary.elo->los * 100);
  }
  page += "</p>\n";
}

// Finds the pairing of two opponents in either order, or null when they never met; the caller
// swaps wins and losses when the row is the pairing's second.
const Pairing* pairingOf(const CrossTable& table, std::size_t a, std::size_t b) {
  for (const Pairing& pairing : table.pairings) {
    if ((pairing.first == a && pairing.second == b) || (pairing.first == b && pairing.second == a))
      return &pairing;
  }
  return nullptr;
}

void appendCrossTable(std::string& page, const CrossTable& table) {
  const std::vector<std::string>& opponents = table.opponents;
  page +=
      "<h2>Cross table</h2>\n<p class=\"note\">Wins, draws and losses of the opponent of each "
      "row against the one of each column, and its points (a draw is half a point).</p>\n"
      "<table class=\"cross\">\n<thead><tr><th></th>";
  for (const std::string& name : opponents) {
    page += "<th>";
    appendEscaped(page, name);
    page += "</th>";
  }
  page += "<th>points</th></tr></thead>\n<tbody>\n";
  for (std::size_t row = 0; row < opponents.size(); ++row) {
    page += "<tr><th>";
    appendEscaped(page, opponents[row]);
    page += "</th>";
    double points = 0;
    std::int64_t games = 0;
    for (std::size_t column = 0; column < opponents.size(); ++column) {
      const Pairing* pairing = pairingOf(table, row, column);
      // The diagonal shows a dash; two opponents with no pairing get an empty cell and add nothing
      // to points or games.
      if (row == column || pairing == nullptr) {
        page += row == column ? "<td class=\"self\">&mdash;</td>" : "<td></td>";
        continue;
      }
      const bool first = pairing->first == row;
      const std::int64_t wins = first ? pairing->wins : pairing->losses;
      const std::int64_t losses = first ? pairing->losses : pairing->wins;
      // A draw is half a point: 3 wins and 2 draws give 4.
      points += static_cast<double>(wins) + static_cast<double>(pairing->draws) / 2;
      games += pairing->games();
      appendf(page, "<td class=\"wdl\">+%lld =%lld -%lld</td>", static_cast<long long>(wins),
              static_cast<long long>(pairing->draws), static_cast<long long>(losses));
    }
    // %g drops trailing zeros, so 4 points prints as 4 and 4.5 as 4.5.
    appendf(page, "<td class=\"score\">%g / %lld</td></tr>\n", points,
            static_cast<long long>(games));
  }
  page += "</tbody>\n</table>\n";
}

void appendRatings(std::string& page, const Summary& summary) {
  // Ratings already in the summary are used as they are; otherwise they are computed here against
  // the anchor.
  const std::vector<Rating> ratings =
      summary.ratings.empty() ? rateOpponents(summary.table, summary.anchor) : summary.ratings;
  // low and high start at 0, so the scale always includes 0 and widens to the outermost interval
  // ends; opponents without an Elo leave it alone.
  double low = 0;
  double high = 0;
  for (const Rating& rating : ratings) {
    if (!rating.elo) continue;
    low = std::min(low, *rating.elo - *rating.error95);
    high = std::max(high, *rating.elo + *rating.error95);
  }
  // A scale under one Elo wide is widened to one so x never divides by zero; then 4% is added on
  // each side, e.g. intervals from -30 to 50 give a margin of 3.2 and a scale from -33.2 to 53.2.
  if (high - low < 1) high = low + 1;
  const double margin = (high - low) * 0.04;
  low -= margin;
  high += margin;
  // Maps an Elo to a pixel along the bar: low goes to 0 and high to kBarWidth.
  const auto x = [&](double elo) { return (elo - low) / (high - low) * kBarWidth; };
  const double zero = x(0);

  page += "<h2>Ratings</h2>\n<p class=\"note\">Logistic Elo with 95% intervals, relative to ";
  appendEscaped(page, summary.table.opponents[summary.anchor]);
  appendf(page,
          " at 0; the scale runs from %.0f to %.0f.</p>\n<table class=\"ratings\">\n<tbody>\n", low,
          high);
  for (const Rating& rating : ratings) {
    page += "<tr><th>";
    appendEscaped(page, rating.name);
    page += "</th>";
    if (!rating.elo) {
      page += "<td class=\"value\"></td><td>not linked to the anchor by any games</td></tr>\n";
      continue;
    }
    const double elo = *rating.elo;
    // The bar runs between the zero line and the rating, so the rect starts at the smaller of the
    // two and is as wide as their distance; negative ratings are orange, the rest blue.
    const double end = x(elo);
    const double from = x(elo - *rating.error95);
    const double to = x(elo + *rating.error95);
    // The interval is drawn at half height as a horizontal line from `from` to `to`, with 10-pixel
    // upright ends.
    const double middle = kBarHeight / 2;
    appendf(page, "<td class=\"value\">%+.1f &plusmn; %.1f</td><td>", elo, *rating.error95);
    appendf(page,
            "<svg width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" role=\"img\">"
            "<rect class=\"bar\" x=\"%.1f\" y=\"4\" width=\"%.1f\" height=\"%.0f\" "
            "fill=\"%s\"/>"
            "<line x1=\"%.1f\" y1=\"0\" x2=\"%.1f\" y2=\"%.0f\" stroke=\"#1d2430\"/>"
            "<g class=\"interval\" stroke=\"#1d2430\" stroke-width=\"1.5\">"
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>"
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>"
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/></g></svg></td></tr>\n",
            kBarWidth, kBarHeight, kBarWidth, kBarHeight, std::min(zero, end), std::abs(end - zero),
            kBarHeight - 8, elo < 0 ? "#e08a3c" : "#3c7fd0", zero, zero, kBarHeight, from, middle,
            to, middle, from, middle - 5, from, middle + 5, to, middle - 5, to, middle + 5);
  }
  page += "</tbody>\n</table>\n";
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about
// five parts.
double tickStep(double span) {
  // Span 8 gives rough 1.6 and power 1, and factor 2 is the first to reach it, so the step is 2.
  // Span 37 gives rough 7.4, which none of 1, 2 or 5 reaches, so the fallback returns 10.
  const double rough = span / 5;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10 * power;
}

void appendSprtChart(std::string& page, const Summary& summary, std::span<const double> llrs) {
  const SprtBounds& bounds = *summary.bounds;
  const SprtOutcome& outcome = *summary.sprt;
  page += "<h2>Sequential test</h2>\n<p>";
  appendf(page,
          "H0: %g Elo, H1: %g Elo, alpha %g, beta %g. LLR %.2f between %.2f and %.2f: "
          "<span class=\"decision\">%s</span></p>\n",
          bounds.elo0, bounds.elo1, bounds.alpha, bounds.beta, outcome.llr, outcome.lower,
          outcome.upper, std::string(decisionName(outcome.decision)).c_str());
  // The vertical range covers both bounds and every LLR so far, with 6% added on each side.
  double low = outcome.lower;
  double high = outcome.upper;
  for (const double llr : llrs) {
    low = std::min(low, llr);
    high = std::max(high, llr);
  }
  const double margin = (high - low) * 0.06;
  low -= margin;
  high += margin;
  // Counted as at least one pair, so x never divides by zero before any pair is complete; the last
  // pair lands at the plot's right edge.
  const double pairs = static_cast<double>(std::max<std::size_t>(llrs.size(), 1));
  const double plotWidth = kChartWidth - kChartLeft - kChartRight;
  const double plotHeight = kChartHeight - kChartTop - kChartBottom;
  const auto x = [&](double pair) { return kChartLeft + pair / pairs * plotWidth; };
  // Inverted because SVG rows grow downward: high maps to the plot's top and low to its bottom.
  const auto y = [&](double llr) { return kChartTop + (high - llr) / (high - low) * plotHeight; };

  appendf(page,
          "<svg class=\"llr\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
          "role=\"img\" font-size=\"12\" font-family=\"system-ui, sans-serif\">\n"
          "<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"#f7f8fb\" "
          "stroke=\"#d5dae3\"/>\n",
          kChartWidth, kChartHeight, kChartWidth, kChartHeight, kChartLeft, kChartTop, plotWidth,
          plotHeight);
  const double yStep = tickStep(high - low);
  // Grid lines start at the first multiple of the step at or above low. A tick within half a step
  // of zero prints as 0, so repeated additions that land near zero, such as 1e-16, show as 0.
  for (double tick = std::ceil(low / yStep) * yStep; tick <= high; tick += yStep) {
    appendf(page,
            "<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#e3e7ee\"/>"
            "<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#4a5568\">%g</text>\n",
            kChartLeft, y(tick), kChartLeft + plotWidth, y(tick), kChartLeft - 6, y(tick) + 4,
            std::abs(tick) < yStep / 2 ? 0.0 : tick);
  }
  // Pair ticks are whole numbers at least 1 apart: for 37 pairs tickStep gives 10, labelling 0,
  // 10, 20 and 30.
  const double xStep = std::max(1.0, std::round(tickStep(pairs)));
  for (double tick = 0; tick <= pairs; tick += xStep) {
    appendf(page, "<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\" fill=\"#4a5568\">%g</text>\n",
            x(tick), kChartTop + plotHeight + 16, tick);
  }
  // The LLR title is rotated about its own anchor at x 14 so that it reads upward.
  appendf(page,
          "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\" fill=\"#1d2430\">game pairs</text>\n"
          "<text x=\"14\" y=\"%.0f\" text-anchor=\"middle\" fill=\"#1d2430\" "
          "transform=\"rotate(-90 14 %.0f)\">LLR</text>\n",
          kChartLeft + plotWidth / 2, kChartHeight - 6, kChartTop + plotHeight / 2,
          kChartTop + plotHeight / 2);
  const struct {
    const char* name;
    double llr;
    const char* colour;
  } lines[] = {{"lower", outcome.lower, "#c0392b"}, {"upper", outcome.upper, "#1e8449"}};
  for (const auto& line : lines) {
    appendf(page,
            "<line class=\"bound %s\" x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" "
            "stroke=\"%s\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>"
            "<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\" fill=\"%s\">%s %.2f (%s)</text>\n",
            line.name, kChartLeft, y(line.llr), kChartLeft + plotWidth, y(line.llr), line.colour,
            kChartLeft + plotWidth - 4, y(line.llr) - 5, line.colour, line.name, line.llr,
            line.llr < 0 ? "H0" : "H1");
  }
  if (!llrs.empty()) {
    page +=
        "<polyline class=\"llr-line\" fill=\"none\" stroke=\"#3c7fd0\" stroke-width=\"2\" "
        "stroke-linejoin=\"round\" points=\"";
    for (std::size_t i = 0; i < llrs.size(); ++i) {
      // llrs[i] is drawn at pair i + 1, since it holds the LLR after that many pairs.
      appendf(page, "%s%.1f,%.1f", i == 0 ? "" : " ", x(static_cast<double>(i + 1)), y(llrs[i]));
    }
    page += "\"/>\n";
  }
  page += "</svg>\n";
  if (llrs.empty()) page += "<p class=\"note\">No game pair is complete yet.</p>\n";
}

}  // namespace

std::string htmlReport(const Summary& summary, std::span<const double> llrAfterEachPair) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Tamadrop tournament</title>\n";
  page += kStyle;
  page += "</head>\n<body>\n<h1>Tamadrop tournament</h1>\n";
  appendFacts(page, summary);
  appendCrossTable(page, summary.table);
  appendRatings(page, summary);
  // appendSprtChart also reads summary.bounds, so a summary with an SPRT outcome must carry bounds
  // too.
  if (summary.sprt) appendSprtChart(page, summary, llrAfterEachPair);
  page += "</body>\n</html>\n";
  return page;
}

std::string writeHtmlReport(const std::string& path, const Summary& summary,
                            std::span<const std::vector<GameRecord>> files) {
  std::vector<double> llrs;
  // The series is computed for opponents[0], the first listed opponent, and stays empty without
  // bounds, which htmlReport then does not use.
  if (summary.bounds) llrs = llrAfterEachPair(files, summary.table.opponents[0], *summary.bounds);
  return replaceFile(path, htmlReport(summary, llrs));
}
