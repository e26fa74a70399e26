/*
 * Builds a Summary from the games of all results files and renders it as text or as one JSON line.
 * summarize merges the files for the cross table, looks up the anchor by name and checks the SPRT
 * bounds, and it returns with error set at the first problem. Otherwise it pairs the games of the
 * first opponent for the Elo estimate and the SPRT, and fits ratings when there are more than two
 * opponents. Both renderings index opponents[0], so they need a summarize call that found games.
 */
#include "tools/tournament/stats/summary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "base/outside_text.h"
#include "tools/tournament/stats/json_text.h"

namespace {

// The attribute lets the compiler check the arguments against the format.
[[gnu::format(printf, 2, 3)]] void appendf(std::string& text, const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  // Output beyond 511 characters is cut; names never go through the format, only through
  // appendText.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  text += buffer;
}

void appendText(std::string& text, const std::string& name) {
  text += escapedForLog(name);
}

void appendPadded(std::string& text, const std::string& name, std::size_t width) {
  const std::string shown = escapedForLog(name);
  text += shown;
  // The min keeps the pad count from wrapping when the shown name is wider than width.
  text.append(width - std::min(width, shown.size()), ' ');
}

void appendSprtText(std::string& text, const Summary& summary) {
  // Called only when summary.sprt is set, and summarize sets sprt only after it has set bounds.
  const SprtBounds& bounds = *summary.bounds;
  const SprtOutcome& outcome = *summary.sprt;
  text += "SPRT of ";
  appendText(text, summary.table.opponents[0]);
  appendf(text, ", elo0 %g elo1 %g alpha %g beta %g: LLR %.2f (%.2f, %.2f), %s\n", bounds.elo0,
          bounds.elo1, bounds.alpha, bounds.beta, outcome.llr, outcome.lower, outcome.upper,
          std::string(decisionName(outcome.decision)).c_str());
}

void appendRatingsText(std::string& text, const Summary& summary) {
  const std::vector<std::string>& opponents = summary.table.opponents;
  std::size_t width = 0;
  // The column width is measured on the escaped names, since those are what is printed.
  for (const std::string& name : opponents) width = std::max(width, escapedForLog(name).size());
  text += "ratings (logistic Elo, 95% intervals), anchor ";
  appendText(text, opponents[summary.anchor]);
  text += ":\n";
  for (const Rating& rating : summary.ratings) {
    text += "  ";
    appendPadded(text, rating.name, width);
    if (rating.elo) {
      appendf(text, "  %+7.1f +- %.1f\n", *rating.elo, *rating.error95);
    } else {
      text += "  not linked to the anchor by any games\n";
    }
  }
  text += "cross table (wins, draws and losses of the one named first):\n";
  for (const Pairing& pairing : summary.table.pairings) {
    text += "  ";
    appendPadded(text, opponents[pairing.first], width);
    text += " - ";
    appendPadded(text, opponents[pairing.second], width);
    appendf(text, "  +%lld =%lld -%lld\n", static_cast<long long>(pairing.wins),
            static_cast<long long>(pairing.draws), static_cast<long long>(pairing.losses));
  }
}

void appendKey(std::string& json, std::string_view key) {
  // A comma is needed unless the object was just opened; every member value ends in a character
  // other than '{', so this also holds inside the nested rating and cross-table objects.
  if (json.back() != '{') json += ',';
  appendJsonString(json, key);
  json += ':';
}

template <typename Number>
void appendNumberMember(std::string& json, std::string_view key, Number value) {
  appendKey(json, key);
  appendJsonNumber(json, value);
}

void appendOptionalMember(std::string& json, std::string_view key, std::optional<double> value) {
  appendKey(json, key);
  if (value) {
    appendJsonNumber(json, *value);
  } else {
    json += "null";
  }
}

void appendStringMember(std::string& json, std::string_view key, std::string_view value) {
  appendKey(json, key);
  appendJsonString(json, value);
}

void appendRatingsJson(std::string& json, const Summary& summary) {
  const std::vector<std::string>& opponents = summary.table.opponents;
  appendStringMember(json, "anchor", opponents[summary.anchor]);
  appendKey(json, "ratings");
  json += '[';
  for (const Rating& rating : summary.ratings) {
    // The same rule applies to arrays: no comma right after the '['.
    if (json.back() != '[') json += ',';
    json += '{';
    appendStringMember(json, "name", rating.name);
    appendOptionalMember(json, "elo", rating.elo);
    appendOptionalMember(json, "elo_error95", rating.error95);
    json += '}';
  }
  json += ']';
  appendKey(json, "crosstable");
  json += '[';
  for (const Pairing& pairing : summary.table.pairings) {
    if (json.back() != '[') json += ',';
    json += '{';
    appendStringMember(json, "name", opponents[pairing.first]);
    appendStringMember(json, "against", opponents[pairing.second]);
    appendNumberMember(json, "wins", pairing.wins);
    appendNumberMember(json, "draws", pairing.draws);
    appendNumberMember(json, "losses", pairing.losses);
    json += '}';
  }
  json += ']';
}

}  // namespace

Summary summarize(std::span<const std::vector<GameRecord>> files, const SummaryOptions& options) {
  Summary summary;
  std::vector<GameRecord> games;
  for (const std::vector<GameRecord>& file : files)
    games.insert(games.end(), file.begin(), file.end());
  // Checked first, because the steps below index the opponents.
  if (games.empty()) {
    summary.error = "the results hold no games";
    return summary;
  }
  summary.games = static_cast<std::int64_t>(games.size());
  summary.table = crossTable(games);
  const std::vector<std::string>& opponents = summary.table.opponents;
  // An empty anchor name keeps the anchor that Summary starts with.
  if (!options.anchor.empty()) {
    const auto found = std::find(opponents.begin(), opponents.end(), options.anchor);
    if (found == opponents.end()) {
      summary.error =
          "no opponent in the results is named \"" + escapedForLog(options.anchor) + "\"";
      return summary;
    }
    summary.anchor = static_cast<std::size_t>(found - opponents.begin());
  }
  if (options.sprt) {
    // A problem with the bounds ends the summary before any pairing; with no problem, the bounds
    // are kept for the text and JSON.
    summary.error = sprtBoundsProblem(*options.sprt);
    if (!summary.error.empty()) return summary;
    summary.bounds = options.sprt;
  }
  summary.paired = pairGames(files, opponents[0]);
  // With no complete pair, elo stays empty and the text says so.
  if (summary.paired.pairs > 0) summary.elo = estimateElo(summary.paired.pentanomial);
  // The SPRT runs even with no pairs: regularized makes every cell 0.001, 0.005 pairs in all, and
  // the LLR stays finite.
  if (summary.bounds) summary.sprt = sprt(summary.paired.pentanomial, *summary.bounds);
  // Ratings are fitted only for three or more opponents; otherwise ratings stays empty and neither
  // rendering shows them.
  if (opponents.size() > 2) summary.ratings = rateOpponents(summary.table, summary.anchor);
  return summary;
}

std::string summaryText(const Summary& summary) {
  const std::vector<std::string>& opponents = summary.table.opponents;
  const std::string& first = opponents[0];
  std::string text;
  appendf(text, "games: %lld between %zu opponents\n", static_cast<long long>(summary.games),
          opponents.size());
  text += "pairs of ";
  appendText(text, first);
  appendf(text, ": %lld, and %lld incomplete left out\n",
          static_cast<long long>(summary.paired.pairs),
          static_cast<long long>(summary.paired.incomplete));
  const Pentanomial& counts = summary.paired.pentanomial;
  text += "pentanomial of ";
  appendText(text, first);
  text += " against ";
  // With exactly two opponents, the pentanomial is shown against the other one by name.
  if (opponents.size() == 2) {
    appendText(text, opponents[1]);
  } else {
    text += "the others";
  }
  appendf(text, ": LL %lld, LD %lld, LW+DD %lld, DW %lld, WW %lld\n",
          static_cast<long long>(counts[0]), static_cast<long long>(counts[1]),
          static_cast<long long>(counts[2]), static_cast<long long>(counts[3]),
          static_cast<long long>(counts[4]));
  text += "elo of ";
  appendText(text, first);
  if (summary.elo) {
    // los is a fraction and is printed as a percentage; %% prints the percent sign.
    appendf(text, ": %+.1f +- %.1f (95%%), LOS %.1f%%\n", summary.elo->elo, summary.elo->error95,
            summary.elo->los * 100);
  } else {
    text += ": no complete pair\n";
  }
  if (summary.sprt) appendSprtText(text, summary);
  if (!summary.ratings.empty()) appendRatingsText(text, summary);
  return text;
}

std::string summaryJson(const Summary& summary) {
  const std::vector<std::string>& opponents = summary.table.opponents;
  std::string json = "{";
  appendNumberMember(json, "schema", std::int64_t{kResultsSchema});
  appendNumberMember(json, "games", summary.games);
  appendKey(json, "opponents");
  json += '[';
  for (const std::string& name : opponents) {
    if (json.back() != '[') json += ',';
    appendJsonString(json, name);
  }
  json += ']';
  appendStringMember(json, "first", opponents[0]);
  appendNumberMember(json, "pairs", summary.paired.pairs);
  appendNumberMember(json, "incomplete_pairs", summary.paired.incomplete);
  appendKey(json, "ptnml");
  json += '[';
  for (const std::int64_t count : summary.paired.pentanomial) {
    if (json.back() != '[') json += ',';
    appendJsonNumber(json, count);
  }
  json += ']';
  // The member pointer picks one field of the estimate, giving null for all three when there is no
  // complete pair.
  const auto part = [&](double EloEstimate::*field) {
    return summary.elo ? std::optional<double>((*summary.elo).*field) : std::nullopt;
  };
  appendOptionalMember(json, "elo", part(&EloEstimate::elo));
  appendOptionalMember(json, "elo_error95", part(&EloEstimate::error95));
  appendOptionalMember(json, "los", part(&EloEstimate::los));
  // bounds is always set when sprt is, so it can be dereferenced here.
  if (summary.sprt) {
    appendNumberMember(json, "elo0", summary.bounds->elo0);
    appendNumberMember(json, "elo1", summary.bounds->elo1);
    appendNumberMember(json, "alpha", summary.bounds->alpha);
    appendNumberMember(json, "beta", summary.bounds->beta);
    appendNumberMember(json, "llr", summary.sprt->llr);
    appendNumberMember(json, "lower", summary.sprt->lower);
    appendNumberMember(json, "upper", summary.sprt->upper);
    appendStringMember(json, "decision", decisionName(summary.sprt->decision));
  }
  if (!summary.ratings.empty()) appendRatingsJson(json, summary);
  // appendJsonString escapes every newline in names, so this is the only line break and each
  // summary is one line.
  json += "}\n";
  return json;
}
