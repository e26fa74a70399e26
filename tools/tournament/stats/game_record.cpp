/*
 * Writes a GameRecord as one JSON line with a fixed key order and reads such lines back. A table
 * of known keys links each key to a reader that checks its type and range and stores it in the
 * record. Lines missing a needed key or naming one opponent twice are refused. readResults applies
 * this to every non-blank line of a file, keeping refused lines with their numbers.
 */
#include "tools/tournament/stats/game_record.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "base/parse_whole.h"
#include "tools/tournament/stats/json_object_reader.h"
#include "tools/tournament/stats/json_text.h"

namespace {

// A line of size 1 holds only "{", so the first key gets no comma before it.
void appendKey(std::string& line, std::string_view key) {
  line += line.size() == 1 ? "\"" : ",\"";
  line += key;
  line += "\":";
}

template <typename Value>
void appendNumberMember(std::string& line, std::string_view key, Value value) {
  appendKey(line, key);
  appendJsonNumber(line, value);
}

void appendStringMember(std::string& line, std::string_view key, std::string_view value) {
  appendKey(line, key);
  appendJsonString(line, value);
}

// Reads the value of one key into the record, or says why it cannot.
using MemberReader = std::function<std::string(const JsonMember&, GameRecord&)>;

struct KnownKey {
  std::string_view key;
  bool needed;
  MemberReader read;
};

std::string quoted(std::string_view key) {
  std::string text = "\"";
  text += key;
  text += '"';
  return text;
}

// Builds a reader that stores a whole number of 0 to 2^64-1 in the given field; the text must be a
// JSON number that parseWhole takes entirely.
MemberReader unsignedInto(std::uint64_t GameRecord::*field) {
  return [field](const JsonMember& member, GameRecord& game) -> std::string {
    const auto value =
        member.kind == JsonKind::number ? parseWhole<std::uint64_t>(member.text) : std::nullopt;
    if (!value) return quoted(member.key) + " is not a whole number from 0 to 2^64-1";
    game.*field = *value;
    return {};
  };
}

// As unsignedInto, but for signed counts, with negative values refused.
MemberReader countInto(std::int64_t GameRecord::*field) {
  return [field](const JsonMember& member, GameRecord& game) -> std::string {
    const auto value =
        member.kind == JsonKind::number ? parseWhole<std::int64_t>(member.text) : std::nullopt;
    if (!value || *value < 0) return quoted(member.key) + " is not a whole number from 0 to 2^63-1";
    game.*field = *value;
    return {};
  };
}

// from_chars must consume the whole token; -1 marks any failure. !(value >= 0) also catches NaN,
// and isfinite rejects infinity from an overflowing exponent.
MemberReader millisecondsInto(double GameRecord::*field) {
  return [field](const JsonMember& member, GameRecord& game) -> std::string {
    double value = -1;
    if (member.kind == JsonKind::number) {
      const char* end = member.text.data() + member.text.size();
      const auto [stop, error] = std::from_chars(member.text.data(), end, value);
      if (error != std::errc() || stop != end) value = -1;
    }
    if (!(value >= 0) || !std::isfinite(value)) {
      return quoted(member.key) + " is not a number of milliseconds";
    }
    game.*field = value;
    return {};
  };
}

// nonEmpty is set for the opponent names only; reason may be empty.
MemberReader textInto(std::string GameRecord::*field, bool nonEmpty) {
  return [field, nonEmpty](const JsonMember& member, GameRecord& game) -> std::string {
    if (member.kind != JsonKind::string) return quoted(member.key) + " is not a string";
    if (nonEmpty && member.text.empty()) return quoted(member.key) + " is empty";
    game.*field = member.text;
    return {};
  };
}

std::string readWinner(const JsonMember& member, GameRecord& game) {
  const auto value =
      member.kind == JsonKind::number ? parseWhole<int>(member.text) : std::optional<int>();
  // Only 0, 1 and 2 are accepted; other values and non-numbers are refused alike.
  if (!value || *value < 0 || *value > 2) return "\"winner\" is not 0, 1 or 2";
  game.winner = *value;
  return {};
}

std::string readSchema(const JsonMember& member, GameRecord&) {
  // Checks the version and stores nothing; any other number, or a non-number, refuses the line.
  if (member.kind == JsonKind::number && parseWhole<int>(member.text) == kResultsSchema) return {};
  return "\"schema\" is not " + std::to_string(kResultsSchema);
}

// Built once on first use. needed marks the keys a line must give; the others may be absent or
// null.
const std::vector<KnownKey>& knownKeys() {
  static const std::vector<KnownKey> keys = {
      {"schema", false, readSchema},
      {"pair", true, unsignedInto(&GameRecord::pair)},
      {"seed", false, unsignedInto(&GameRecord::seed)},
      {"p1", true, textInto(&GameRecord::p1, true)},
      {"p2", true, textInto(&GameRecord::p2, true)},
      {"winner", true, readWinner},
      {"reason", false, textInto(&GameRecord::reason, false)},
      {"turns", false, countInto(&GameRecord::turns)},
      {"chain1", false, countInto(&GameRecord::chain1)},
      {"chain2", false, countInto(&GameRecord::chain2)},
      {"think1_median", false, millisecondsInto(&GameRecord::think1Median)},
      {"think1_max", false, millisecondsInto(&GameRecord::think1Max)},
      {"think2_median", false, millisecondsInto(&GameRecord::think2Median)},
      {"think2_max", false, millisecondsInto(&GameRecord::think2Max)},
  };
  return keys;
}

// Stores why only when the caller asked, so readResultLine works with a null whyRefused.
std::optional<GameRecord> refuse(std::string* whyRefused, std::string why) {
  if (whyRefused != nullptr) *whyRefused = std::move(why);
  return std::nullopt;
}

}  // namespace

// Writes every member whether or not it is set, so reason, turns and the timings always appear.
std::string resultLine(const GameRecord& game) {
  std::string line = "{";
  appendNumberMember(line, "schema", std::int64_t{kResultsSchema});
  appendNumberMember(line, "pair", game.pair);
  appendNumberMember(line, "seed", game.seed);
  appendStringMember(line, "p1", game.p1);
  appendStringMember(line, "p2", game.p2);
  appendNumberMember(line, "winner", std::int64_t{game.winner});
  appendStringMember(line, "reason", game.reason);
  appendNumberMember(line, "turns", game.turns);
  appendNumberMember(line, "chain1", game.chain1);
  appendNumberMember(line, "chain2", game.chain2);
  appendNumberMember(line, "think1_median", game.think1Median);
  appendNumberMember(line, "think1_max", game.think1Max);
  appendNumberMember(line, "think2_median", game.think2Median);
  appendNumberMember(line, "think2_max", game.think2Max);
  line += "}\n";
  return line;
}

std::optional<GameRecord> readResultLine(std::string_view line, std::string* whyRefused) {
  const JsonObjectReading object = readJsonObject(line);
  if (!object.error.empty()) return refuse(whyRefused, object.error);
  GameRecord game;
  // given[k] records which known keys were read, to check the needed ones afterwards.
  std::vector<bool> given(knownKeys().size(), false);
  for (const JsonMember& member : object.members) {
    for (std::size_t k = 0; k < knownKeys().size(); ++k) {
      const KnownKey& known = knownKeys()[k];
      if (member.key != known.key) continue;
      // null stands for a value the writer did not have.
      if (member.kind == JsonKind::null && !known.needed) break;
      // A null for a needed key reaches its reader, which refuses it as the wrong type.
      if (std::string why = known.read(member, game); !why.empty()) {
        return refuse(whyRefused, std::move(why));
      }
      given[k] = true;
    }
  }
  // Missing keys are checked only after all members, so the first missing one in table order is
  // reported.
  for (std::size_t k = 0; k < knownKeys().size(); ++k) {
    if (knownKeys()[k].needed && !given[k]) {
      return refuse(whyRefused, quoted(knownKeys()[k].key) + " is missing");
    }
  }
  // Compared after reading, so this also holds when a key appears under another line position.
  if (game.p1 == game.p2) return refuse(whyRefused, "\"p1\" and \"p2\" are the same opponent");
  return game;
}

ResultsReading readResults(std::string_view text) {
  ResultsReading reading;
  std::size_t number = 0;
  // Each pass takes one line; the last may lack a newline.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    // Blank lines are skipped but still counted, so reported numbers match the file's lines.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::string why;
    if (std::optional<GameRecord> game = readResultLine(line, &why)) {
      reading.games.push_back(std::move(*game));
    } else {
      reading.refused.push_back({number, std::move(why)});
    }
  }
  return reading;
}
