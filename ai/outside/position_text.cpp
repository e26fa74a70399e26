/*
 * Writes and reads the text of a protocol state line: each field as rows of cell-code digits
 * joined by '/', each set of pairs as two colour digits per pair joined by commas, and each
 * counter as own,other. stateLine builds the line from a ProtocolPosition, and parseStateLine
 * rebuilds a position from a parsed message, failing as a whole on any missing key or bad value.
 */
#include "ai/outside/position_text.h"

#include "base/parse_whole.h"

namespace {

// Each row takes kColumns digits plus a separator, minus the one separator the last row lacks.
constexpr std::size_t kFieldTextBytes = kRows * (kColumns + 1) - 1;
// Three pairs of two digits with two commas between them: 3*3-1 = 8 bytes.
constexpr std::size_t kPairsTextBytes = 3 * 3 - 1;

// The largest counter a state line may carry; the engine's stay far below.
constexpr int32_t kMaxCounter = 1'000'000'000;

bool isCellCode(int32_t code) {
  return code == kEmpty || isColour(code) || code == kOjama;
}

std::string counterPair(const std::array<int32_t, 2>& values) {
  return std::to_string(values[0]) + "," + std::to_string(values[1]);
}

std::optional<std::array<int32_t, 2>> parseCounterPair(std::string_view text) {
  const std::size_t comma = text.find(',');
  // A pair needs a comma, and both halves must parse and lie in 0..kMaxCounter, so "3,-1" is
  // rejected.
  if (comma == std::string_view::npos) return std::nullopt;
  const auto own = parseWhole<int32_t>(text.substr(0, comma));
  const auto other = parseWhole<int32_t>(text.substr(comma + 1));
  if (!own || !other) return std::nullopt;
  for (const int32_t value : {*own, *other}) {
    if (value < 0 || value > kMaxCounter) return std::nullopt;
  }
  return std::array<int32_t, 2>{*own, *other};
}

// The value of `key` read by `parse`; nothing when the key is missing.
template <typename Parse>
auto parsedValue(const ProtocolMessage& message, std::string_view key, Parse parse)
    -> decltype(parse(std::string_view{})) {
  const std::optional<std::string_view> text = message.value(key);
  if (!text) return std::nullopt;
  return parse(*text);
}

}  // namespace

std::string fieldText(const Field& field) {
  std::string text;
  text.reserve(kFieldTextBytes);
  // Rows run from kRows down to 1 and columns from 1 up, with '/' only between rows.
  for (int32_t row = kRows; row >= 1; --row) {
    for (int32_t column = 1; column <= kColumns; ++column) {
      text += static_cast<char>('0' + field[cellIndex(column, row)]);
    }
    if (row > 1) text += '/';
  }
  return text;
}

std::optional<Field> parseFieldText(std::string_view text) {
  if (text.size() != kFieldTextBytes) return std::nullopt;
  Field field{};
  std::size_t at = 0;
  for (int32_t row = kRows; row >= 1; --row) {
    for (int32_t column = 1; column <= kColumns; ++column) {
      // Each character becomes its code by subtracting '0', and any code that isCellCode refuses
      // rejects the whole field.
      const int32_t code = text[at++] - '0';
      if (!isCellCode(code)) return std::nullopt;
      field[cellIndex(column, row)] = code;
    }
    if (row > 1 && text[at++] != '/') return std::nullopt;
  }
  return field;
}

std::string pairsText(const std::array<Pair, 3>& pairs) {
  std::string text;
  for (const Pair& pair : pairs) {
    if (!text.empty()) text += ',';
    text += static_cast<char>('0' + pair.axisColour);
    text += static_cast<char>('0' + pair.childColour);
  }
  return text;
}

std::optional<std::array<Pair, 3>> parsePairsText(std::string_view text) {
  if (text.size() != kPairsTextBytes) return std::nullopt;
  std::array<Pair, 3> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::size_t at = 3 * i;
    // Pair i starts at 3*i with its comma just before it; for i = 1 the comma is at 2 and the
    // digits are at 3 and 4.
    if (i > 0 && text[at - 1] != ',') return std::nullopt;
    pairs[i] = {text[at] - '0', text[at + 1] - '0'};
    if (!isColour(pairs[i].axisColour) || !isColour(pairs[i].childColour)) return std::nullopt;
  }
  return pairs;
}

std::string stateLine(const ProtocolPosition& position) {
  const AIView& view = position.view;
  const MatchSituation& situation = position.situation;
  // me and mypairs carry the view's own side, and you and yourpairs carry the enemy's.
  return "state turn=" + std::to_string(position.turn) + " me=" + fieldText(view.ownField) +
         " you=" + fieldText(view.enemyField) + " mypairs=" + pairsText(view.ownPairs) +
         " yourpairs=" + pairsText(view.enemyPairs) +
         " pending=" + counterPair(situation.pendingOjama) +
         " incoming=" + counterPair(situation.incomingOjama) +
         " score=" + counterPair(situation.score) + " carry=" + counterPair(situation.scoreCarry) +
         " chain=" + counterPair(situation.chainCount);
}

std::optional<ProtocolPosition> parseStateLine(const ProtocolMessage& message) {
  ProtocolPosition position;
  const auto turn = parsedValue(message, "turn", parseWhole<int32_t>);
  const auto me = parsedValue(message, "me", parseFieldText);
  const auto you = parsedValue(message, "you", parseFieldText);
  const auto myPairs = parsedValue(message, "mypairs", parsePairsText);
  const auto yourPairs = parsedValue(message, "yourpairs", parsePairsText);
  // The turn must be at least 1, and all four position values must be present and valid.
  if (!turn || *turn < 1 || !me || !you || !myPairs || !yourPairs) return std::nullopt;
  position.turn = *turn;
  position.view = {*me, *myPairs, *you, *yourPairs};
  MatchSituation& situation = position.situation;
  // Pointers into position.situation let one loop read all five counters.
  const std::pair<const char*, std::array<int32_t, 2>*> counters[] = {
      {"pending", &situation.pendingOjama}, {"incoming", &situation.incomingOjama},
      {"score", &situation.score},          {"carry", &situation.scoreCarry},
      {"chain", &situation.chainCount},
  };
  for (const auto& [key, target] : counters) {
    const auto values = parsedValue(message, key, parseCounterPair);
    // Any missing or bad counter rejects the whole line, not just that one value.
    if (!values) return std::nullopt;
    *target = *values;
  }
  return position;
}
