#pragma once

#include <string>
#include <vector>

#include "tools/tournament/stats/game_record.h"

// The results file of a run, written a whole line at a time.
class ResultsFile {
 public:
  // Opens `path` for a new run, which needs the file absent or empty, or to
  // resume one: then the games of its whole lines are done, and a last line
  // that a stopped run left half written is cut off. On failure `error` says
  // why.
  static ResultsFile open(const std::string& path, bool resume);

  ResultsFile(ResultsFile&& other) noexcept;
  ResultsFile& operator=(ResultsFile&&) = delete;
  ResultsFile(const ResultsFile&) = delete;
  ResultsFile& operator=(const ResultsFile&) = delete;
  ~ResultsFile();

  const std::string& error() const { return error_; }
  // The games that the file held when it was opened, in its order.
  const std::vector<GameRecord>& done() const { return done_; }

  // Appends the line with one write, so that it reaches the file as soon as
  // the game ends; false when it cannot.
  bool append(const std::string& line);

 private:
  ResultsFile() = default;

  int fd_ = -1;
  std::string error_;
  std::vector<GameRecord> done_;
};
