#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/tournament/stats/cross_table.h"
#include "tools/tournament/stats/elo_estimate.h"
#include "tools/tournament/stats/game_record.h"
#include "tools/tournament/stats/pentanomial.h"
#include "tools/tournament/stats/ratings.h"
#include "tools/tournament/stats/sprt.h"

// What the results files of a tournament say about its opponents. The
// first opponent is player 1 of the first game of the first file; its game
// pairs against the others make the pentanomial, the Elo estimate and the
// SPRT. With more than two opponents every opponent is rated as well.

struct SummaryOptions {
  std::optional<SprtBounds> sprt{};
  std::string anchor{};  // the opponent rated 0; empty for the first
};

struct Summary {
  std::string error;  // why there is no summary; empty when there is one
  std::int64_t games = 0;
  CrossTable table;  // table.opponents[0] is the first opponent
  PairedGames paired;
  std::optional<EloEstimate> elo;  // none without a complete pair
  std::optional<SprtBounds> bounds;
  std::optional<SprtOutcome> sprt;
  std::size_t anchor = 0;
  std::vector<Rating> ratings;  // only with more than two opponents
};

// `files` holds the games of each results file in the order written.
Summary summarize(std::span<const std::vector<GameRecord>> files, const SummaryOptions& options);

// For a terminal; names are escaped as outside text.
std::string summaryText(const Summary& summary);

// One JSON object and "\n".
std::string summaryJson(const Summary& summary);
