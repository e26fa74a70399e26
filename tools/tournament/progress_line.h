#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/tournament/stats/elo_estimate.h"
#include "tools/tournament/stats/sprt.h"

// Where a run stands.
struct Progress {
  int64_t done = 0;
  int64_t total = 0;
  std::optional<std::chrono::seconds> left;  // none before the first game ends
  std::optional<EloEstimate> elo;            // of the first opponent, with two
  std::optional<SprtOutcome> sprt;
};

// "games 12/40, 1m05s left, Elo +35.2 +/- 20.1, LLR 1.23 (-2.94, 2.94)".
std::string progressText(const Progress& progress);

// The progress on standard error: on a terminal one line redrawn in place,
// otherwise a plain line now and then and one at the end.
class ProgressLine {
 public:
  explicit ProgressLine(bool terminal) : terminal_(terminal) {}

  void show(const Progress& progress);
  // A line of its own, above the progress.
  void say(const std::string& line);
  // Ends the line on a terminal; otherwise prints the last progress unless
  // it is already printed.
  void finish();

 private:
  bool terminal_;
  std::string last_;
  bool lastPrinted_ = true;
  std::optional<std::chrono::steady_clock::time_point> printedAt_;
};
