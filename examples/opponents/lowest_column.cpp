// A Tamadrop opponent in plain C++ with nothing but the standard library: it
// speaks the opponent protocol (doc/opponent-protocol.md) and stands each
// pair upright on the lowest column, leaving the death column alone while
// any other has room. Build it with any C++17 compiler:
//   c++ -O2 -std=c++17 -o lowest_column lowest_column.cpp

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr int kColumns = 6;
constexpr int kRows = 13;
constexpr int kDeathColumn = 3;
constexpr int kDeathRow = 12;

// The words of a line after the first, by key.
std::map<std::string, std::string> valuesOf(const std::string& line) {
  std::map<std::string, std::string> values;
  std::istringstream words(line);
  std::string word;
  words >> word;
  while (words >> word) {
    const auto equals = word.find('=');
    if (equals != std::string::npos) values[word.substr(0, equals)] = word.substr(equals + 1);
  }
  return values;
}

// How many cells of each column are filled; the field lists rows from the
// top down, separated by '/'.
int heightOf(const std::string& field, int column) {
  int height = 0;
  for (int row = 1; row <= kRows; ++row) {
    const std::size_t at = static_cast<std::size_t>((kRows - row) * (kColumns + 1) + column - 1);
    if (at < field.size() && field[at] != '0') height = row;
  }
  return height;
}

// Passes while a drop would let so much ojama fall (a row for every six)
// that the death column reaches the death row.
std::string answer(const std::string& field, int pendingOjama, const std::string& turn) {
  const int ojamaRows = (std::min(pendingOjama, 30) + kColumns - 1) / kColumns;
  int best = 0;
  for (int column = 1; column <= kColumns; ++column) {
    const int height = heightOf(field, column);
    const int deathHeight = heightOf(field, kDeathColumn) + (column == kDeathColumn ? 2 : 0);
    const bool safe = height + 2 < (column == kDeathColumn ? kDeathRow : kRows + 1) &&
                      deathHeight + ojamaRows < kDeathRow;
    if (safe && (best == 0 || height < heightOf(field, best))) best = column;
  }
  if (best == 0) return "action turn=" + turn + " pass";
  return "action turn=" + turn + " place column=" + std::to_string(best) + " rotation=0";
}

}  // namespace

int main() {
  std::string field;
  int pendingOjama = 0;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string word = line.substr(0, line.find(' '));
    if (word == "protocol") {
      std::cout << "id name=LowestColumn author=Tamadrop version=1\nprotocolok 1" << std::endl;
    } else if (word == "isready") {
      std::cout << "readyok" << std::endl;
    } else if (word == "state") {
      auto values = valuesOf(line);
      field = values["me"];
      pendingOjama = std::atoi(values["pending"].c_str());
    } else if (word == "go") {
      std::cout << answer(field, pendingOjama, valuesOf(line)["turn"]) << std::endl;
    } else if (word == "quit") {
      break;
    }
  }
  return 0;
}
