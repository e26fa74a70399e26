#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/tournament/stats/game_record.h"
#include "tools/tournament/stats/summary.h"

// The report of a tournament as one HTML page that needs nothing else: the
// cross table, the rating of every opponent as a bar with its 95% interval,
// and with the SPRT the log-likelihood ratio after each game pair (from
// llrAfterEachPair) between the test's bounds. Names are outside text, and
// reach the page only as printable, escaped text.
std::string htmlReport(const Summary& summary, std::span<const double> llrAfterEachPair);

// Puts the page of `summary` at `path` with replaceFile; `files` are the
// games it summarizes, each file in the order written, for the LLR after
// each pair. Returns why it could not, or nothing.
std::string writeHtmlReport(const std::string& path, const Summary& summary,
                            std::span<const std::vector<GameRecord>> files);
