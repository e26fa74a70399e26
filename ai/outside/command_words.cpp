/*
 * Splits a command line into words with shell quoting but no expansion, scanning once and building
 * each word in place.
 */
#include "ai/outside/command_words.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

bool escapableInDoubleQuotes(char c) {
  return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

}  // namespace

std::optional<std::vector<std::string>> splitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at++];
    // A blank ends a word only if one was begun, so runs of blanks give no empty words.
    if (isBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    // Any quote marks a word as begun, so '' alone yields one empty word.
    inWord = true;
    if (c == '\\') {
      if (at == line.size()) return std::nullopt;
      word += line[at++];
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', at);
      if (close == std::string_view::npos) return std::nullopt;
      word += line.substr(at, close - at);
      at = close + 1;
    } else if (c == '"') {
      while (true) {
        if (at == line.size()) return std::nullopt;
        const char inner = line[at++];
        if (inner == '"') break;
        // Inside double quotes, a backslash before any other character is kept along with that
        // character.
        if (inner == '\\' && at < line.size() && escapableInDoubleQuotes(line[at])) {
          word += line[at++];
        } else {
          word += inner;
        }
      }
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  if (words.empty()) return std::nullopt;
  return words;
}

std::optional<std::vector<std::string>> programWords(std::string_view opponentName) {
  if (!opponentName.starts_with(kProgramPrefix)) return std::nullopt;
  // "cmd:" with nothing or only blanks after it splits into no words and so gives nothing.
  return splitCommandWords(opponentName.substr(kProgramPrefix.size()));
}
