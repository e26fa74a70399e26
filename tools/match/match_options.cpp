#include "tools/match/match_options.h"

#include <string_view>

#include "ai/roster/opponent_by_name.h"
#include "base/parse_whole.h"

namespace {

template <typename Number>
std::optional<Number> parseNumber(std::string_view text, Number lowest) {
  const std::optional<Number> value = parseWhole<Number>(text);
  if (!value || *value < lowest) return std::nullopt;
  return value;
}

// Reads the options one by one; the checks between options come afterwards.
class Parser {
 public:
  Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

  ParsedOptions run() {
    for (next_ = 1; next_ < argc_ && error_.empty();) readOption(argv_[next_++]);
    if (error_.empty()) checkCombination();
    return {options_, error_};
  }

 private:
  void readOption(std::string_view option) {
    if (option == "-h" || option == "--help") {
      options_.mode = MatchMode::Help;
    } else if (option == "--version") {
      options_.mode = MatchMode::Version;
    } else if (option == "--p1") {
      readOpponent(option, options_.player1);
    } else if (option == "--p2") {
      readOpponent(option, options_.player2);
    } else if (option == "--seed") {
      readNumber(option, options_.seed, uint32_t{0}, "a number from 0 to 4294967295");
    } else if (option == "--max-turns") {
      readNumber(option, options_.maxTurns, int32_t{1}, "a positive number");
    } else if (option == "--games") {
      readNumber(option, options_.games, int32_t{1}, "a positive number");
      given_.games = true;
    } else if (option == "--out") {
      if (const char* value = takeValue(option)) options_.outPath = value;
    } else if (option == "--save-replays") {
      options_.saveReplays = true;
    } else if (option == "--bench") {
      given_.bench = true;
    } else if (option == "--verbose") {
      options_.verbose = true;
    } else {
      error_ = "unknown option '" + std::string(option) + "'";
    }
    if (option != "--verbose" && option != "--bench") given_.matchOption = true;
  }

  const char* takeValue(std::string_view option) {
    if (next_ >= argc_) {
      error_ = std::string(option) + " needs a value";
      return nullptr;
    }
    return argv_[next_++];
  }

  void readOpponent(std::string_view option, std::string& name) {
    const char* value = takeValue(option);
    if (value == nullptr) return;
    if (!isOpponentName(value)) {
      error_ = std::string(option) + " takes " + opponentNameList() + ", not '" + value + "'";
      return;
    }
    name = value;
  }

  template <typename Target, typename Number>
  void readNumber(std::string_view option, Target& target, Number lowest, const char* expected) {
    const char* value = takeValue(option);
    if (value == nullptr) return;
    if (const std::optional<Number> number = parseNumber(value, lowest)) {
      target = *number;
    } else {
      error_ = std::string(option) + " takes " + expected + ", not '" + value + "'";
    }
  }

  void checkCombination() {
    if (options_.mode == MatchMode::Help || options_.mode == MatchMode::Version) return;
    if (given_.bench) {
      if (given_.matchOption) error_ = "--bench takes no other option than --verbose";
      options_.mode = MatchMode::Bench;
    } else if (given_.games) {
      if (options_.outPath) error_ = "--out names one replay and cannot go with --games";
      options_.mode = MatchMode::Series;
    } else if (options_.saveReplays) {
      error_ = "--save-replays goes with --games";
    }
  }

  struct Given {
    bool bench = false;
    bool games = false;
    bool matchOption = false;
  };

  int argc_;
  const char* const* argv_;
  int next_ = 1;
  MatchOptions options_;
  Given given_;
  std::string error_;
};

}  // namespace

ParsedOptions parseMatchOptions(int argc, const char* const* argv) {
  return Parser(argc, argv).run();
}
